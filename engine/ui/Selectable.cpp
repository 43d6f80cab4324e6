/*
 * Turns pointer, selection and interactable changes into one visual state and applies its look.
 * The pointer handlers record raw facts and call RefreshState; EvaluateState derives the state
 * from them afresh, and DoStateTransition fetches that state's colour or sprite through the For
 * methods and hands it to the target graphic. OnDisable bypasses this path and forces Normal. The
 * selection lives in UISystem, so it is asked for each time and no copy is kept here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("m_NormalColor", &ColorBlock::m_NormalColor);
    t.Field("m_HighlightedColor", &ColorBlock::m_HighlightedColor);
    t.Field("m_PressedColor", &ColorBlock::m_PressedColor);
    t.Field("m_SelectedColor", &ColorBlock::m_SelectedColor);
    t.Field("m_DisabledColor", &ColorBlock::m_DisabledColor);
    t.Field("m_ColorMultiplier", &ColorBlock::m_ColorMultiplier);
}

const Color& ColorBlock::For(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted: return m_HighlightedColor;
        case SelectionState::Pressed: return m_PressedColor;
        case SelectionState::Selected: return m_SelectedColor;
        case SelectionState::Disabled: return m_DisabledColor;
        case SelectionState::Normal: break;
    }
    // Normal and a value outside the enum both end up here, so a valid reference comes back in
    // either case.
    return m_NormalColor;
}

void SpriteState::Reflect(TypeBuilder<SpriteState>& t) {
    t.Field("m_HighlightedSprite", &SpriteState::m_HighlightedSprite);
    t.Field("m_PressedSprite", &SpriteState::m_PressedSprite);
    t.Field("m_SelectedSprite", &SpriteState::m_SelectedSprite);
    t.Field("m_DisabledSprite", &SpriteState::m_DisabledSprite);
}

const std::string& SpriteState::For(SelectionState state) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string kNone;
    switch (state) {
        case SelectionState::Highlighted: return m_HighlightedSprite;
        case SelectionState::Pressed: return m_PressedSprite;
        case SelectionState::Selected: return m_SelectedSprite;
        case SelectionState::Disabled: return m_DisabledSprite;
        case SelectionState::Normal: break;
    }
    return kNone;
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("m_Interactable", &Selectable::m_Interactable);
    t.Field("m_Transition", &Selectable::m_Transition);
    t.Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
    t.Field("m_Colors", &Selectable::m_Colors);
    t.Field("m_SpriteState", &Selectable::m_SpriteState);
}

void Selectable::SetInteractable(bool on) {
    m_Interactable = on;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && GroupState::Of(GetObject()).interactable;
}

bool Selectable::IsSelected() const {
    const UISystem* ui = UISystem::Of(*this);
    // A widget without a UI system counts as not selected.
    return ui && ui->CurrentSelected() == this;
}

void Selectable::Select() {
    if (UISystem* ui = UISystem::Of(*this)) ui->SetSelected(this);
}

// The order of the tests is the priority. A selected widget stays Selected while hovered. A held
// press that moves off the widget leaves Pressed, and returns to it on re-entry because
// OnPointerExit keeps m_pointerDown.
SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    SelectionState state = EvaluateState();
    // m_state starts as Normal, so without m_hasState the first refresh of a resting widget would
    // pass for no change and its normal look would not be applied.
    if (m_hasState && state == m_state) return;
    // Stored before the transition and the event, so a listener that reads CurrentSelectionState
    // gets the new state, and a nested refresh with the same outcome stops at the test above.
    m_state = state;
    m_hasState = true;
    DoStateTransition(state, instant);
    OnSelectionStateChanged.Raise(state);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
    Graphic* target = m_TargetGraphic.Get();
    if (!target) return;
    if (m_Transition == SelectableTransition::ColorTint) {
        Color c = m_Colors.For(state);
        float k = m_Colors.m_ColorMultiplier;
        // The multiplier scales alpha as well, and each channel is capped at 1. With 1.5, the
        // default disabled colour goes from 0.78 at alpha 0.5 to 1.0 (1.17 capped) at alpha 0.75.
        target->SetTint({std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), std::min(1.0f, c.a * k)});
    } else if (m_Transition == SelectableTransition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(target)) image->SetOverrideSprite(m_SpriteState.For(state));
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // Recorded even while the widget is not interactable; only the selection below depends on
    // that.
    m_pointerDown = true;
    if (IsInteractable()) Select();
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::Awake() {
    // A target that was already assigned wins over the graphic found here.
    if (!m_TargetGraphic) m_TargetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    if (UISystem* ui = UISystem::Of(*this)) ui->RegisterSelectable(*this);
    RefreshState(true);
}

void Selectable::OnDisable() {
    UISystem* ui = UISystem::Of(*this);
    if (ui) {
        ui->UnregisterSelectable(*this);
        if (ui->CurrentSelected() == this) ui->SetSelected(nullptr);
    }
    // Stale flags would bring the widget back as Highlighted or Pressed.
    m_pointerDown = false;
    m_pointerInside = false;
    // A disabled widget shows its resting look when it comes back.
    m_state = SelectionState::Normal;
    m_hasState = true;
    // Applied directly, since EvaluateState gives Disabled for a component that is not active and
    // enabled. The event is raised even if the state was Normal before.
    DoStateTransition(SelectionState::Normal, true);
    OnSelectionStateChanged.Raise(SelectionState::Normal);
}

}  // namespace engine
