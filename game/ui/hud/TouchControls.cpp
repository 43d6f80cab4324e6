/*
 * Connects the touch controls to the player's character, the rooms and the level. The shoot, scope
 * and reload controls find the character through FindKitCharacter and follow its events; the cover
 * hint looks for a cover behaviour among its parents. Clicks go the other way, as requests to the
 * character. Running tweens are killed before new ones start on the same element, because several
 * of them switch a canvas off when they finish. The grenade action works apart from these:
 * Activate arms a button for one throw and runs a tutorial around it until that tutorial has been
 * completed once.
 */
#include "game/ui/hud/TouchControls.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/HelperUi.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/ServiceLocator.h"
#include "game/player/kit/Weapon.h"
#include "game/services/AudioManager.h"
#include "game/ui/hud/HudTweens.h"

namespace Dorvane::UI {

namespace {
using KitCharacter = Tessaly::Brackwell::Character;

// The player's kit character: among the parents (controls below the player), else the scene's player.
KitCharacter* FindKitCharacter(const engine::Component& from) {
    if (auto* own = from.GetComponentInParent<KitCharacter>(true)) return own;
    // Controls outside the player's hierarchy go through the game mode service. The result is null
    // when there is no service, no player yet, or a player of another class, so callers have to
    // test it.
    if (auto* services = Tessaly::Brackwell::ServiceLocator::Current())
        if (auto* mode = services->TryGet<Tessaly::Brackwell::IGameModeService>())
            return dynamic_cast<KitCharacter*>(mode->GetPlayerCharacter());
    return nullptr;
}
}  // namespace

// ---- shoot button ----

void ShootButton::Start() {
    OnScreenButton::Start();
    // The player's input hides the fire button while input is blocked; the HUD's shoot button is it.
    using Characters::Behaviours::Player::PlayerInputListener;
    // A fire button already assigned to the listener is kept; this button fills the place only
    // when it is empty.
    if (auto* listener = GetComponentInParent<PlayerInputListener>(true); listener && !listener->m_FireButton)
        listener->m_FireButton.Reset(this);
    character.Reset(FindKitCharacter(*this));
    if (!character) return;
    Listen(character->OnWeaponReload, [this] { OnReloadStarted(); });
    Listen(character->OnWeaponReloadCompleted, [this] { OnReloadCompleted(); });
    Listen(character->OnScoping, [this](bool scoping) { OnScopingChanged(scoping); });
}

// Clears the screen touch mark along with the input. Otherwise the finger's later lift would reach
// Update as the end of a press that has already been cancelled.
void ShootButton::CancelButton() {
    CancelInput();
    screenTouch = false;
}

void ShootButton::OnReloadStarted() {
    // Set before the button is hidden, so that scoping changes during the reload leave it hidden;
    // OnScopingChanged returns early while this is true.
    reloading = true;
    CancelButton();
    Hide(false);
}

// Back after a reload even while scoped: only a new scoping change hides it again.
void ShootButton::OnReloadCompleted() {
    reloading = false;
    // A button switched off during the reload stays hidden.
    if (Active()) Show(false);
}

void ShootButton::OnScopingChanged(bool scoping) {
    // A change that arrives during a reload is dropped, not stored: if scoping ends halfway
    // through, OnReloadCompleted is what brings the button back.
    if (!Active() || reloading) return;
    if (scoping) Hide(false);
    else Show(false);
}

// While scoping, the button is hidden and the screen itself takes its place. A touch that begins
// away from UI elements is passed on as a press, and its end or cancellation as the release. Only
// the first touch in the list is looked at.
void ShootButton::Update() {
    if (!Active()) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input || input->TouchCount() == 0) return;
    const engine::Touch& touch = input->GetTouch(0);
    engine::PointerEventData event;
    event.position = touch.position;
    if (touch.phase == engine::TouchPhase::Began && character && character->IsScoping()) {
        if (!KorvaKit::Utilities::Helper::IsTouchingUIElement(touch.position)) {
            OnPointerDown(event);
            // Marks the press as begun here. Presses made on the button itself leave the mark
            // down, so their end is not sent a second time by the branch below.
            screenTouch = true;
        }
    } else if (screenTouch && (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
        OnPointerUp(event);
        screenTouch = false;
    }
}

// ---- scope close button ----

void ScopeCloseButton::Reflect(engine::TypeBuilder<ScopeCloseButton>& t) {
    t.Field("m_Character", &ScopeCloseButton::m_Character);
    t.Field("m_Canvas", &ScopeCloseButton::m_Canvas);
    t.Field("m_CanvasGroup", &ScopeCloseButton::m_CanvasGroup);
    t.Field("m_StartPositionX", &ScopeCloseButton::m_StartPositionX);
    t.Field("m_MoveDuration", &ScopeCloseButton::m_MoveDuration);
    t.Field("m_FadeDuration", &ScopeCloseButton::m_FadeDuration);
    t.Field("m_Button", &ScopeCloseButton::m_Button);
    t.Field("m_ShootButton", &ScopeCloseButton::m_ShootButton);
}

engine::RectTransform* ScopeCloseButton::ButtonRect() const { return m_Button ? m_Button->GetComponent<engine::RectTransform>() : nullptr; }

void ScopeCloseButton::Awake() {
    if (m_Button) m_Button->OnClick.AddListener(Life(), [this] {
        AudioManager::ButtonClick();
        StopScoping();
    });
}

void ScopeCloseButton::Start() {
    // Out of sight until scoping: the content places the button where it slides to.
    if (engine::RectTransform* rect = ButtonRect()) rect->SetAnchoredX(m_StartPositionX);
    if (m_Canvas) m_Canvas->GetObject().SetActive(false);
    if (!m_Character) m_Character.Reset(FindKitCharacter(*this));
    if (m_Character) {
        Listen(m_Character->OnScoping, [this](bool scoping) { OnScopingChanged(scoping); });
        // Tells Update that the character is already followed; left false, Update goes on looking
        // for one.
        subscribed = true;
    }
    // The rooms of the loaded scene: each completion ends the scoping.
    for (auto* room : GetWorld().FindObjectsOfType<Environment::Room>(true)) Listen(room->OnRoomComplete, [this] { StopScoping(); });
}

void ScopeCloseButton::Update() {
    // Without this return a new listener would be added every frame, and a single scoping change
    // would be handled many times.
    if (subscribed) return;
    // A player created after the HUD is followed once it exists.
    if (!m_Character) m_Character.Reset(FindKitCharacter(*this));
    if (!m_Character) return;
    Listen(m_Character->OnScoping, [this](bool scoping) { OnScopingChanged(scoping); });
    subscribed = true;
}

void ScopeCloseButton::StopScoping() {
    // Only asks the character to stop. The button goes away when OnScoping reports the change and
    // OnScopingChanged handles it.
    if (m_Character) m_Character->StopScoping();
}

void ScopeCloseButton::OnScopingChanged(bool scoping) {
    engine::RectTransform* rect = ButtonRect();
    if (scoping) {
        // The button is not offered in a room that is already alerted. The test applies to the
        // start of scoping alone; the end of scoping hides the button whatever the room's state.
        if (const Environment::Room* room = Environment::Room::CurrentRoom(); room && room->IsAlerted()) return;
        if (m_Canvas) m_Canvas->GetObject().SetActive(true);
        fade.Kill();
        // An exit slide still under way would switch the canvas off when it completes, under a
        // button that is just coming back.
        slide.Kill();
        if (m_CanvasGroup) fade = HudTweens::Fade(*m_CanvasGroup, 1.0f, m_FadeDuration);
        // Zero is the place at rest, and the height stays as it is.
        if (rect) slide = HudTweens::AnchoredPosition(*rect, {0.0f, rect->AnchoredPosition().y}, m_MoveDuration);
    } else {
        HideButton();
    }
}

// Reverses the entrance. The canvas stays on until the slide is over so the movement can be seen;
// with no rectangle to move there is no slide to wait for, and the canvas goes off at once.
void ScopeCloseButton::HideButton() {
    engine::RectTransform* rect = ButtonRect();
    fade.Kill();
    slide.Kill();
    if (m_CanvasGroup) fade = HudTweens::Fade(*m_CanvasGroup, 0.0f, m_FadeDuration);
    if (rect)
        slide = HudTweens::AnchoredPosition(*rect, {m_StartPositionX, rect->AnchoredPosition().y}, m_MoveDuration).OnComplete([this] {
            if (m_Canvas) m_Canvas->GetObject().SetActive(false);
        });
    else if (m_Canvas)
        m_Canvas->GetObject().SetActive(false);
}

// ---- reload ----

void ReloadUI::Reflect(engine::TypeBuilder<ReloadUI>& t) { t.Field("m_ReloadButton", &ReloadUI::m_ReloadButton); }

void ReloadUI::Start() {
    if (!m_ReloadButton) return;
    // Hidden until a room starts; the listener below shows the button then.
    m_ReloadButton->GetObject().SetActive(false);
    m_ReloadButton->OnClick.AddListener(Life(), [this] {
        // The character is looked up at each click, so one created after this control is found
        // too.
        if (KitCharacter* character = FindKitCharacter(*this)) character->ReloadIfNotFull();
    });
    if (LevelController* level = LevelController::Instance())
        Listen(level->OnRoomStarted, [this](Environment::Room&) {
            if (m_ReloadButton) m_ReloadButton->GetObject().SetActive(true);
        });
}

void PlayerReloadUI::Reflect(engine::TypeBuilder<PlayerReloadUI>& t) {
    t.Field("m_Canvas", &PlayerReloadUI::m_Canvas);
    t.Field("m_ReloadImage", &PlayerReloadUI::m_ReloadImage);
}

// The kit raises its reload event as the reload animation starts; the weapon says how long it takes.
void PlayerReloadUI::Start() {
    if (m_Canvas) m_Canvas->GetObject().SetActive(false);
    KitCharacter* character = FindKitCharacter(*this);
    if (!character) return;
    // The listener may run after the character is gone. The Ref then tests as null, where a plain
    // pointer would dangle.
    engine::Ref<KitCharacter> ref(character);
    Listen(character->OnWeaponReload, [this, ref] {
        const auto* weapon = ref ? dynamic_cast<const Tessaly::Brackwell::Weapon*>(ref->EquippedWeapon()) : nullptr;
        // One second stands in when there is no equipped weapon or it is not of the kit's Weapon
        // class.
        ShowReloadProgress(weapon ? weapon->ReloadTime() : 1.0f);
    });
}

// Shows a reload as a filling image. Nothing is drawn while the player changes cover or once the
// current room is completed, and both the canvas and the image are needed.
void PlayerReloadUI::ShowReloadProgress(float reloadTime) {
    if (Characters::Behaviours::Player::PlayerChangeCover::IsChangingCover()) return;
    if (const Environment::Room* room = Environment::Room::CurrentRoom(); room && room->IsCompleted()) return;
    if (!m_Canvas || !m_ReloadImage) return;
    m_Canvas->GetObject().SetActive(true);
    m_ReloadImage->SetFillAmount(0.0f);
    // Kills the fill of an earlier reload, whose completion would hide the canvas while the new
    // one is running.
    fill.Kill();
    // Linear easing makes the image match the time passed: for a reload of 2 seconds it is half
    // full after 1.
    fill = HudTweens::Fill(*m_ReloadImage, 1.0f, reloadTime).SetEase(engine::Ease::Linear).OnComplete([this] {
        if (m_Canvas) m_Canvas->GetObject().SetActive(false);
    });
}

// ---- cover hint ----

void PlayerCoverUI::Reflect(engine::TypeBuilder<PlayerCoverUI>& t) {
    t.Field("m_Canvas", &PlayerCoverUI::m_Canvas);
    t.Field("m_CanvasGroup", &PlayerCoverUI::m_CanvasGroup);
    t.Field("m_ShowDuration", &PlayerCoverUI::m_ShowDuration);
    t.Field("m_ShowDelay", &PlayerCoverUI::m_ShowDelay);
    t.Field("m_HideDuration", &PlayerCoverUI::m_HideDuration);
    t.Field("m_HideDelay", &PlayerCoverUI::m_HideDelay);
}

void PlayerCoverUI::Start() {
    using Characters::Behaviours::Player::PlayerCoverBehaviour;
    auto* cover = GetComponentInParent<PlayerCoverBehaviour>(true);
    if (cover) Listen(cover->OnCoverChanged, [this](bool inCover) { OnCoverChanged(inCover); });
}

void PlayerCoverUI::OnCoverChanged(bool inCover) {
    if (!m_CanvasGroup) return;
    // The fades are not stored, so they are ended through their target. This also cancels a hide
    // still waiting out its delay, together with its switching off of the canvas, when the player
    // returns to cover quickly.
    engine::Tweens::Kill(m_CanvasGroup.Get());
    if (inCover) {
        // The canvas goes on at once, while the fade waits for its delay; until then the group
        // keeps the alpha it had.
        if (m_Canvas) m_Canvas->GetObject().SetActive(true);
        HudTweens::Fade(*m_CanvasGroup, 1.0f, m_ShowDuration).SetDelay(m_ShowDelay);
    } else {
        HudTweens::Fade(*m_CanvasGroup, 0.0f, m_HideDuration).SetDelay(m_HideDelay).OnComplete([this] {
            if (m_Canvas) m_Canvas->GetObject().SetActive(false);
        });
    }
}

}  // namespace Dorvane::UI

namespace Dorvane {

void RoomGrenadeAction::Reflect(engine::TypeBuilder<RoomGrenadeAction>& t) {
    t.Field("m_GrenadeThrowButton", &RoomGrenadeAction::m_GrenadeThrowButton);
    t.Field("m_TutorialRoot", &RoomGrenadeAction::m_TutorialRoot);
    t.Field("m_TutorialHand", &RoomGrenadeAction::m_TutorialHand);
    t.Field("m_TutorialHandYPos", &RoomGrenadeAction::m_TutorialHandYPos);
    t.Field("m_TutorialHandMoveDuration", &RoomGrenadeAction::m_TutorialHandMoveDuration);
    t.Field("m_TutorialShootButton", &RoomGrenadeAction::m_TutorialShootButton);
}

// Switches the throw button on and waits for one throw. The tutorial is added on top unless the
// saved preference says it was completed.
void RoomGrenadeAction::Activate() {
    UI::OnScreenButton* button = m_GrenadeThrowButton.Get();
    if (!button) return;
    button->SetActive(true);
    // Kept in a member so that OnThrow can end the subscription after the first throw.
    throwPerformed = button->Performed.Subscribe([this] { OnThrow(); });
    if (engine::PlayerPrefs::GetInt(GRENADE_TUTORIAL_COMPLETED, 0) == 1) return;
    // Tells OnThrow that there is a tutorial to finish; without it, the throw only puts the button
    // away.
    tutorialStarted = true;
    if (m_TutorialRoot) m_TutorialRoot->GetObject().SetActive(true);
    if (engine::RectTransform* hand = m_TutorialHand.Get()) {
        hand->GetObject().SetActive(true);
        // The hand starts at the configured height and moves to zero, then back and forth without
        // end, so OnThrow has to kill the swing itself.
        hand->SetAnchoredY(m_TutorialHandYPos);
        handSwing.Kill();
        handSwing = UI::HudTweens::AnchoredPosition(*hand, {hand->AnchoredPosition().x, 0.0f}, m_TutorialHandMoveDuration)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Tweens::DelayedCall(0.1f, [this] {
        if (m_TutorialShootButton) m_TutorialShootButton->SetActive(false);
    }, true).SetLink(Life());
}

void RoomGrenadeAction::OnThrow() {
    // Ends the subscription first, so a further press does not count as another throw until
    // Activate is called again.
    throwPerformed.Reset();
    if (UI::OnScreenButton* button = m_GrenadeThrowButton.Get()) button->SetActive(false);
    if (!tutorialStarted) return;
    // Saved at the throw, not when the tutorial appears: a player who leaves before throwing is
    // shown it again next time.
    engine::PlayerPrefs::SetInt(GRENADE_TUTORIAL_COMPLETED, 1);
    handSwing.Kill();
    if (m_TutorialRoot) m_TutorialRoot->GetObject().SetActive(false);
    if (m_TutorialShootButton) m_TutorialShootButton->SetActive(true);
}

}  // namespace Dorvane
