#pragma once
// The HUD's touch button: it feeds a bound input control (so the player's input actions read it like
// any control) and raises Performed for code that listens directly. ButtonDown holds 1 from press to
// release; ButtonUp sends 0.1 while held and performs (1, then 0) on release. An inactive button ignores
// pointers and is hidden.
#include "engine/events/Event.h"
#include "engine/input/OnScreenControls.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Dorvane::UI {

class OnScreenButton : public engine::OnScreenButton {
    DORVANE_OBJECT_NAMED(OnScreenButton, engine::OnScreenButton, "Dorvane.UI.OnScreenButton")

public:
    enum class PerformOn { ButtonDown = 0, ButtonUp = 1 };

    bool m_Active = true;
    PerformOn m_SendPerformOn = PerformOn::ButtonDown;
    engine::Event<OnScreenButton> Performed;

    static void Reflect(engine::TypeBuilder<OnScreenButton>& t);
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool Active() const { return m_Active; }
    // A held button switched off lets go of its control first; then it shows or hides with its pop.
    void SetActive(bool active);
    void ChangeVisibility(bool visible, bool doScaleAnimation);
    void Show(bool doScaleAnimation);
    void Hide(bool doScaleAnimation);

    void InitializeInput();
    void PerformInput();
    void CancelInput();
    bool Pressed() const { return pressed; }

private:
    engine::CanvasGroup* Group() const;
    bool pressed = false;
    engine::Tween visibilityTween;
};

}  // namespace Dorvane::UI
