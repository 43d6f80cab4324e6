/*
 * Turns pointer presses into input values and a Performed event, and shows or hides the button as
 * it is switched on or off. A press sends 1 and raises Performed either on pointer down or on
 * release, as m_SendPerformOn says, and ends with 0. The pressed flag links the two pointer
 * events, and disabling or deactivating the button clears it, so a late release does nothing.
 */
#include "game/ui/hud/OnScreenButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/hud/HudTweens.h"

namespace Dorvane::UI {

void OnScreenButton::Reflect(engine::TypeBuilder<OnScreenButton>& t) {
    t.Field("m_Active", &OnScreenButton::m_Active);
    t.Field("m_SendPerformOn", &OnScreenButton::m_SendPerformOn);
}

engine::CanvasGroup* OnScreenButton::Group() const { return GetComponent<engine::CanvasGroup>(); }

void OnScreenButton::Awake() {}

// Hidden until shown: an active button shows itself at once, an inactive one waits for SetActive.
void OnScreenButton::Start() {
    // Show is called directly because SetActive(true) would return early: m_Active is already
    // true.
    if (m_Active) {
        Show(true);
        return;
    }
    // Both alpha and scale start at zero, so either form of Show has a hidden state to start from.
    if (engine::CanvasGroup* group = Group()) {
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
    }
    GetTransform().SetLocalScale(engine::Vec3(0.0f));
}

// Sends 0 even when nothing is pressed, so no earlier value stays held.
void OnScreenButton::OnDisable() {
    pressed = false;
    SendValue(0.0f);
}

void OnScreenButton::OnPointerDown(engine::PointerEventData&) {
    if (!m_Active) return;
    InitializeInput();
    // In ButtonUp mode the values run 0.1 on press, then 1 and 0 on release; otherwise 1 on press
    // and 0 on release.
    if (m_SendPerformOn == PerformOn::ButtonUp) SendValue(0.1f);
    else PerformInput();
}

void OnScreenButton::OnPointerUp(engine::PointerEventData&) {
    if (!m_Active || !pressed) return;
    if (m_SendPerformOn == PerformOn::ButtonUp) PerformInput();
    CancelInput();
}

void OnScreenButton::InitializeInput() { pressed = true; }

void OnScreenButton::PerformInput() {
    SendValue(1.0f);
    Performed.Raise();
}

void OnScreenButton::CancelInput() {
    pressed = false;
    SendValue(0.0f);
}

void OnScreenButton::SetActive(bool active) {
    if (active == m_Active) return;
    m_Active = active;
    // Deactivating in mid-press releases the value without raising Performed.
    if (pressed && !active) SendValue(0.0f);
    if (!active) pressed = false;
    ChangeVisibility(active, true);
}

void OnScreenButton::ChangeVisibility(bool visible, bool doScaleAnimation) {
    if (visible) Show(doScaleAnimation);
    else Hide(doScaleAnimation);
}

void OnScreenButton::Show(bool doScaleAnimation) {
    engine::CanvasGroup* group = Group();
    if (group) group->SetBlocksRaycasts(true);
    // A hide still running would pull against the new tween.
    visibilityTween.Kill();
    if (doScaleAnimation) {
        if (group) group->SetAlpha(1.0f);
        visibilityTween = engine::DOScale(GetTransform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    } else {
        // An earlier scaled hide leaves the scale at zero, where a fade alone would show nothing.
        GetTransform().SetLocalScale(engine::Vec3(1.0f));
        if (group) visibilityTween = HudTweens::Fade(*group, 1.0f, 0.15f);
    }
}

void OnScreenButton::Hide(bool doScaleAnimation) {
    engine::CanvasGroup* group = Group();
    // Pointer hits stop as soon as hiding begins, not when the animation ends.
    if (group) group->SetBlocksRaycasts(false);
    visibilityTween.Kill();
    if (doScaleAnimation) visibilityTween = engine::DOScale(GetTransform(), 0.0f, 0.25f).SetEase(engine::Ease::OutBack);
    else if (group) visibilityTween = HudTweens::Fade(*group, 0.0f, 0.15f);
}

}  // namespace Dorvane::UI
