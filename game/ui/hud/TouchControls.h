/*
 * Declares the HUD components that turn touches into character actions and show the character's
 * state on screen. Values to tune are public fields with defaults, while tweens, flags and
 * subscriptions are private run-time state. ScopeCloseButton holds a reference to ShootButton, and
 * both have their own handler for a change of scoping. The character and several engine types are
 * only forward-declared here, so code that uses the objects behind those references must include
 * their full headers.
 */
#pragma once
// The mission's touch controls around the on-screen button: the shoot button (the whole screen fires
// while scoped), the scope close button, the reload button and radial reload indicator, the cover hint,
// and the grenade throw with its one-time tutorial hand.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/ui/hud/OnScreenButton.h"

#include <vector>

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
}

namespace Dorvane::Characters::Behaviours::Player {
class PlayerCoverBehaviour;
}

namespace Dorvane::UI {

class ShootButton : public OnScreenButton {
    DORVANE_OBJECT(ShootButton, OnScreenButton)

public:
    // Registers no fields: the character reference and both flags are private run-time state.
    static void Reflect(engine::TypeBuilder<ShootButton>&) {}
    void Start() override;
    void Update() override;

    // Lets go of the control, drops a pending release and the screen touch.
    void CancelButton();
    bool ScreenTouchHeld() const { return screenTouch; }

private:
    void OnReloadStarted();
    void OnReloadCompleted();
    void OnScopingChanged(bool scoping);
    engine::Ref<Tessaly::Brackwell::Character> character;
    bool screenTouch = false;
    bool reloading = false;
};

class ScopeCloseButton : public engine::Component {
    DORVANE_OBJECT(ScopeCloseButton, engine::Component)

public:
    engine::Ref<Tessaly::Brackwell::Character> m_Character;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    float m_StartPositionX = 300.0f;
    float m_MoveDuration = 0.2f;
    float m_FadeDuration = 0.2f;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<ShootButton> m_ShootButton;

    static void Reflect(engine::TypeBuilder<ScopeCloseButton>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

    void StopScoping();
    void HideButton();

private:
    void OnScopingChanged(bool scoping);
    // The pointer is borrowed, not owned, and m_Button may be empty, so check it before use.
    engine::RectTransform* ButtonRect() const;
    // Two handles, because the fade and the slide have separate durations and one may still run
    // when the other has ended.
    engine::Tween fade, slide;
    bool subscribed = false;
};

class ReloadUI : public engine::Component {
    DORVANE_OBJECT(ReloadUI, engine::Component)

public:
    engine::Ref<engine::Button> m_ReloadButton;

    static void Reflect(engine::TypeBuilder<ReloadUI>& t);
    void Start() override;
};

class PlayerReloadUI : public engine::Component {
    DORVANE_OBJECT(PlayerReloadUI, engine::Component)

public:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Image> m_ReloadImage;

    static void Reflect(engine::TypeBuilder<PlayerReloadUI>& t);
    void Start() override;

    void ShowReloadProgress(float reloadTime);

private:
    // Kept as a member so a running fill can still be reached after ShowReloadProgress returns.
    engine::Tween fill;
};

class PlayerCoverUI : public engine::Component {
    DORVANE_OBJECT(PlayerCoverUI, engine::Component)

public:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    // Showing and hiding each have their own duration and delay; with the defaults both take 0.25
    // and start without a wait.
    float m_ShowDuration = 0.25f;
    float m_ShowDelay = 0.0f;
    float m_HideDuration = 0.25f;
    float m_HideDelay = 0.0f;

    static void Reflect(engine::TypeBuilder<PlayerCoverUI>& t);
    void Start() override;

    void OnCoverChanged(bool inCover);
};

// Adds nothing to UIPanel but its own type, which lets it be told apart from other panels.
class GrenadeThrowButtonUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(GrenadeThrowButtonUI, KorvaKit::UI::UIPanel)
public:
    static void Reflect(engine::TypeBuilder<GrenadeThrowButtonUI>&) {}
};

class GunPickupButtonUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(GunPickupButtonUI, KorvaKit::UI::UIPanel)
public:
    static void Reflect(engine::TypeBuilder<GunPickupButtonUI>&) {}
};

}  // namespace Dorvane::UI

namespace Dorvane {

class RoomGrenadeAction : public engine::Component {
    DORVANE_OBJECT(RoomGrenadeAction, engine::Component)

public:
    static constexpr const char* GRENADE_TUTORIAL_COMPLETED = "grenade_tutorial";

    // Typed as the OnScreenButton base, so the throw is not bound to one particular button class.
    engine::Ref<UI::OnScreenButton> m_GrenadeThrowButton;
    engine::Ref<engine::RectTransform> m_TutorialRoot;
    engine::Ref<engine::RectTransform> m_TutorialHand;
    float m_TutorialHandYPos = -120.0f;
    float m_TutorialHandMoveDuration = 0.6f;
    // The tutorial's shoot button of the scene, hidden while the hand points at the throw.
    engine::Ref<engine::SceneObject> m_TutorialShootButton;

    static void Reflect(engine::TypeBuilder<RoomGrenadeAction>& t);
    // The class overrides neither Awake, Start nor Update, so its work begins when other code
    // calls this.
    void Activate();
    bool TutorialStarted() const { return tutorialStarted; }

private:
    void OnThrow();
    // A member rather than a local, so the subscription can outlast the call that makes it.
    engine::Subscription throwPerformed;
    engine::Tween handSwing;
    bool tutorialStarted = false;
};

}  // namespace Dorvane
