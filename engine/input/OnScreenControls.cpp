/*
 * Turns pointer events on UI elements into control values. The button and the stick handle
 * presses, drags and releases themselves, and both report through SendValue in the base class,
 * which looks up the input system and writes to the configured path. Releasing or disabling a
 * control sends zero, so nothing bound to it stays held.
 */
#include "engine/input/OnScreenControls.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void OnScreenControl::Reflect(TypeBuilder<OnScreenControl>& t) { t.Field("m_ControlPath", &OnScreenControl::m_ControlPath); }

// An object that is not in a scene falls back to the current world, and the result is null when
// there is none.
InputSystem* OnScreenControl::Input() const {
    const SceneObject& object = GetObject();
    World* world = object.GetScene() ? &object.GetWorld() : World::CurrentOrNull();
    return world ? world->GetSystem<InputSystem>() : nullptr;
}

void OnScreenControl::SetControlPath(std::string path) {
    if (path == m_ControlPath) return;
    // Must run before the assignment, because SendValue writes to whatever path is stored at that
    // moment.
    SendValue(Vec2(0.0f));  // the old control must not stay held
    m_ControlPath = std::move(path);
}

void OnScreenControl::SendValue(Vec2 value) {
    if (m_ControlPath.empty()) return;
    if (InputSystem* input = Input()) input->SetControlValue(m_ControlPath, value);
}

// ---- button ----

void OnScreenButton::OnPointerDown(PointerEventData&) {
    m_pressed = true;
    SendValue(1.0f);
}

void OnScreenButton::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    SendValue(0.0f);
}

void OnScreenButton::OnDisable() {
    m_pressed = false;
    OnScreenControl::OnDisable();
}

// ---- stick ----

void OnScreenStick::Reflect(TypeBuilder<OnScreenStick>& t) { t.Field("m_MovementRange", &OnScreenStick::m_MovementRange); }

void OnScreenStick::Start() {
    if (auto* rect = GetComponent<RectTransform>()) m_restPosition = rect->AnchoredPosition();
    m_started = true;
}

// Measures in the parent's space because the stick's own rect moves during a drag, which would
// shift the reference. On failure local is left untouched.
bool OnScreenStick::LocalInParent(Vec2 screen, Vec2& local) const {
    auto* rect = GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    const UISystem* ui = UISystem::Of(*this);
    if (!parent || !ui) return false;
    auto point = ui->ScreenPointToLocal(*parent, screen);
    if (!point) return false;
    local = *point;
    return true;
}

void OnScreenStick::OnPointerDown(PointerEventData& eventData) {
    if (!m_started) Start();
    if (!LocalInParent(eventData.position, m_pressLocal)) m_pressLocal = Vec2(0.0f);
    SendValue(Vec2(0.0f));
}

void OnScreenStick::OnDrag(PointerEventData& eventData) {
    Vec2 local;
    if (!LocalInParent(eventData.position, local)) return;
    Vec2 offset = local - m_pressLocal;
    // The floor keeps the division below finite for a zero or negative range.
    float range = std::max(m_MovementRange, 1e-3f);
    // With range 50, a drag of (60, 80) has length 100 and is cut to (30, 40), which sends (0.6,
    // 0.8).
    if (glm::length(offset) > range) offset = glm::normalize(offset) * range;
    if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition(m_restPosition + offset);
    SendValue(offset / range);
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    if (auto* rect = GetComponent<RectTransform>(); rect && m_started) rect->SetAnchoredPosition(m_restPosition);
    SendValue(Vec2(0.0f));
}

void OnScreenStick::OnDisable() {
    // Without the m_started check, a stick that never recorded its rest position would jump to (0,
    // 0).
    if (auto* rect = GetComponent<RectTransform>(); rect && m_started) rect->SetAnchoredPosition(m_restPosition);
    OnScreenControl::OnDisable();
}

}  // namespace engine
