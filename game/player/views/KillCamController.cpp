/*
 * Shows a projectile's flight from a separate camera and then returns to play where the fight goes
 * on. StartFollowing hides the display, switches cameras and starts a tween that carries the
 * bullet to the target; its end calls OnReachedTarget, which schedules the pull-back and
 * StopKillCam. LateUpdate moves the rig after the bullet until arrival, then turns the camera
 * towards the target. SetIsActive and SetDisplayShown each switch a group of objects together, and
 * OnDestroy restores the static flags for hit effects and numbers if they are still changed.
 */
#include "game/player/views/KillCamController.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/characters/HitEffect.h"
#include "game/characters/NumberPoolController.h"
#include "game/flow/LevelController.h"
#include "game/flow/SlowTimeController.h"
#include "game/player/Player.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/Projectile.h"
#include "game/services/AudioManager.h"
#include "game/ui/hud/CanvasSpawner.h"
#include "game/ui/hud/Markers.h"
#include "game/ui/hud/PlayerUICollection.h"
#include "game/ui/hud/TouchControls.h"
#include "game/ui/hud/WeaponSwitchUI.h"

#include <algorithm>

namespace Dorvane::Utilities {

KillCamController* KillCamController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.Utilities.KillCamController", [] { KillCamController::Instance = nullptr; }};

void SetObjectActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void KillCamController::Reflect(engine::TypeBuilder<KillCamController>& t) {
    t.Field("m_FollowSpeed", &KillCamController::m_FollowSpeed)
        .Field("m_CameraLookAtSpeed", &KillCamController::m_CameraLookAtSpeed)
        .Field("m_InitialTimeScale", &KillCamController::m_InitialTimeScale)
        .Field("m_LastTimeScale", &KillCamController::m_LastTimeScale)
        .Field("m_TimeScaleEaseDuration", &KillCamController::m_TimeScaleEaseDuration)
        .Field("m_DelayToGoBackToMainCam", &KillCamController::m_DelayToGoBackToMainCam)
        .Field("m_Offset", &KillCamController::m_Offset)
        .Field("m_KillCamSFX", &KillCamController::m_KillCamSFX)
        .Field("m_BodyHitSFX", &KillCamController::m_BodyHitSFX);
}

// Flight time grows in proportion to distance but stays between the two limits, however near or
// far the target is.
float KillCamController::FlightDuration(float distance) {
    return std::clamp(kSecondsPerUnit * distance, kShortestFlight, kLongestFlight);
}

void KillCamController::Awake() {
    Instance = this;
    // Authored with the player so every mission has one, but it flies on its own: a moving player (a
    // helicopter ride) must not carry the view along.
    if (GetObject().Parent()) GetObject().SetParent(nullptr, true);
    // Two hooks let the weapon code reach this controller. The second reads Instance at the time
    // of the call, so it answers false after destruction instead of using a dead object.
    Tessaly::Brackwell::KillCamera::Current = this;
    Tessaly::Brackwell::Legacy::Projectile::KillCameraActive = [] { return Instance && Instance->IsActive(); };
    for (engine::Camera* camera : GetObject().GetComponentsInChildren<engine::Camera>(true)) {
        if (&camera->GetObject() == &GetObject()) continue;
        _camera.Reset(camera);
        camera->GetObject().SetActive(false);
        break;
    }
    if (auto* main = Controllers::CameraController::Instance()) _mainCamera.Reset(main->GetCamera());
}

void KillCamController::Start() {
    if (!_mainCamera)
        if (auto* main = Controllers::CameraController::Instance()) _mainCamera.Reset(main->GetCamera());
    FindPlayerParts();
}

void KillCamController::FindPlayerParts() {
    // These two are searched for in the whole world and refreshed even without a player; the
    // remaining parts are reached through the player. SetDisplayShown skips a part whose reference
    // is empty.
    auto* weaponSwitch = GetWorld().FindObjectOfType<WeaponSwitchUI>(true);
    _weaponSwitchUI.Reset(weaponSwitch ? &weaponSwitch->GetObject() : nullptr);
    auto* spotMeter = GetWorld().FindObjectOfType<UI::SpotMeterUI>(true);
    _spotMeterUI.Reset(spotMeter ? &spotMeter->GetObject() : nullptr);
    Characters::Player* player = Characters::Player::Instance();
    if (!player) return;
    engine::SceneObject& root = player->GetObject();
    if (auto* spawner = root.GetComponentInChildren<Tessaly::Brackwell::Interface::CanvasSpawner>(true))
        _playerCanvas.Reset(spawner->PlayerCanvas());
    if (auto* button = root.GetComponentInChildren<UI::ScopeCloseButton>(true)) _scopeCloseButton.Reset(&button->GetObject());
    if (auto* collection = root.GetComponentInChildren<UI::PlayerUICollection>(true)) {
        _playerUICollection.Reset(&collection->GetObject());
        _displaySet.Reset(collection);
    }
    _playerCharacter.Reset(player->AssetCharacter());
    if (_playerCharacter) _playerVCam.Reset(_playerCharacter->GetVCameraWorld());
}

void KillCamController::StartFollowing(Tessaly::Brackwell::Legacy::Projectile& projectile, const engine::Vec3& targetPos,
                                       engine::Transform* targetTransform, std::function<void()> onComplete) {
    if (!_mainCamera)
        if (auto* main = Controllers::CameraController::Instance()) _mainCamera.Reset(main->GetCamera());
    if (engine::Camera* camera = _camera.Get()) {
        // The stack is emptied first so that a second follow does not add the main camera's
        // entries on top of the earlier ones.
        camera->ClearStack();
        if (engine::Camera* main = _mainCamera.Get()) camera->CopyStackFrom(*main);
    }
    _projectileToFollow.Reset(&projectile);
    _targetTransform.Reset(targetTransform ? &targetTransform->Object() : nullptr);
    hasStartedOnce = true;
    _onComplete = std::move(onComplete);
    _reachedTarget = false;
    nearTargetSlowed = false;
    AudioManager::Play(m_KillCamSFX, 1.0f);

    SetDisplayShown(false);
    Characters::NumberPoolController::IsActive = false;
    numbersSwitchedOff = true;

    const engine::Transform& bullet = projectile.GetTransform();
    // The offset is added in world axes, not turned with the bullet, while the view looks along
    // the bullet's direction.
    GetTransform().SetPositionAndRotation(bullet.Position() + m_Offset, engine::math::LookRotation(bullet.Forward()));
    SetIsActive(true);
    if (LevelController* level = LevelController::Instance()) level->StopCombatPlayList();

    flightDuration = FlightDuration(glm::length(targetPos - bullet.Position()));
    engine::log::Info("KillCam: following the shot at the last bandit, {:.1f} units in {:.2f} s", glm::length(targetPos - bullet.Position()),
                      flightDuration);
    SlowTimeController::ResetActive();
    SlowTimeController::SlowTime(m_InitialTimeScale, m_LastTimeScale, flightDuration * 0.5f, m_TimeScaleEaseDuration);

    // The tween places the bullet directly, so its collider is switched off to keep it from
    // hitting something on the way.
    if (engine::Collider* collider = projectile.m_Collider.Get()) collider->SetEnabled(false);
    // The flight runs on its own clock rather than on the bullet: should the bullet go early, the
    // sequence still reaches its target and ends.
    _moveTween.Kill();
    flightProgress = 0.0f;
    // Start and end points are captured by value, so the path is a straight line fixed at launch
    // even if the target moves.
    const engine::Vec3 from = bullet.Position();
    engine::Ref<Tessaly::Brackwell::Legacy::Projectile> carried(&projectile);
    // InCubic makes the bullet start slowly: halfway through the time the fraction is 0.5 cubed,
    // 0.125, so an eighth of the path is done.
    _moveTween = engine::Tweens::To<float>([this] { return flightProgress; },
                                           [this, carried, from, targetPos](float fraction) {
                                               flightProgress = fraction;
                                               if (auto* flying = carried.Get())
                                                   flying->GetTransform().SetPosition(engine::math::Lerp(from, targetPos, fraction));
                                           },
                                           1.0f, flightDuration)
                     .SetEase(engine::Ease::InCubic)
                     .SetUpdate(true)
                     .SetLink(Life())
                     .OnUpdate([this] {
                         // Tests the share of the tween that has elapsed, not the eased fraction.
                         // The flag makes the slowdown happen once per flight.
                         if (nearTargetSlowed || _moveTween.ElapsedPercentage() <= kNearTargetFraction) return;
                         nearTargetSlowed = true;
                         SlowTimeController::UpdateTimeScale(kNearTargetTimeScale);
                     })
                     .OnComplete([this] {
                         // Held in a local so the function stays alive while it runs, even if
                         // _onComplete is assigned meanwhile. It runs before the impact sound and
                         // time scale; an empty callback is skipped.
                         if (auto arrived = std::move(_onComplete)) arrived();
                         OnReachedTarget();
                     });
}

void KillCamController::OnReachedTarget() {
    _reachedTarget = true;
    AudioManager::FadeOut(m_KillCamSFX, 0.1f);
    AudioManager::Play(m_BodyHitSFX, 1.0f);
    SlowTimeController::ResetActive();
    SlowTimeController::UpdateTimeScale(kImpactTimeScale);
    // Both delays are counted from impact. With a delay of 2 s, the pull-back starts at 1 s and
    // StopKillCam runs at 2 s.
    halfDelay = engine::Tweens::DelayedCall(
                    m_DelayToGoBackToMainCam * 0.5f,
                    [this] {
                        SlowTimeController::UpdateTimeScale(kBackOffTimeScale);
                        engine::Transform& rig = GetTransform();
                        // LateUpdate turns the child camera and not the rig, so the rig's forward
                        // is still the flight direction. The rig moves back along it and up, while
                        // the view keeps turning to the target.
                        const engine::Vec3 away = rig.Position() - rig.Forward() + engine::math::Up * kBackOffRise;
                        backOff = engine::DOMove(rig, away, kBackOffDuration).SetEase(engine::Ease::OutCubic).SetUpdate(true).SetLink(Life());
                    },
                    true)
                    .SetLink(Life());
    fullDelay = engine::Tweens::DelayedCall(m_DelayToGoBackToMainCam, [this] { StopKillCam(); }, true).SetLink(Life());
}

void KillCamController::StopKillCam() {
    Characters::NumberPoolController::IsActive = true;
    numbersSwitchedOff = false;
    SlowTimeController::ResetActive();
    // Starts from the scale the halfway callback set, so speed returns to normal without a jump.
    SlowTimeController::SlowTime(kBackOffTimeScale, 1.0f, 0.5f, 0.2f);
    // A shot that did not end the fight (bandits came in meanwhile, or the hit did not kill) must not
    // leave the player without a view or controls.
    const LevelController* level = LevelController::Instance();
    // With 10 enemies and 9 dead the difference is 1 and play can resume; with 10 dead it is 0,
    // and the kill view stays on with the display hidden. A true result also proves that level is
    // not null, which the next condition depends on.
    const bool banditsLeft = level && level->TotalEnemy - level->TotalDeadEnemy > 0;
    if (isActive && banditsLeft && !level->IsMissionComplete() && !level->IsMissionFailed()) {
        SetIsActive(false);
        SetDisplayShown(true);
    }
}

void KillCamController::LateUpdate() {
    if (!isActive) return;
    // Unscaled time keeps the camera's pace independent of the slow motion this class sets.
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    if (!_reachedTarget) {
        if (auto* bullet = _projectileToFollow.Get()) {
            engine::Transform& rig = GetTransform();
            const engine::Vec3 goal = bullet->GetTransform().Position() + m_Offset;
            // Closes a share of the gap per frame: 0.02 s at a follow speed of 10 covers 0.2 of
            // it. A 0.2 s frame would give 2, and the clamp to 1 puts the rig on the goal instead
            // of past it.
            rig.SetPosition(engine::math::Lerp(rig.Position(), goal, std::clamp(dt * m_FollowSpeed, 0.0f, 1.0f)));
        }
        return;
    }
    engine::Camera* camera = _camera.Get();
    engine::SceneObject* target = _targetTransform.Get();
    if (!camera || !target) return;
    engine::Transform& view = camera->GetTransform();
    const engine::Vec3 toTarget = target->GetTransform().Position() - view.Position();
    if (glm::length(toTarget) < 1e-5f) return;
    view.SetRotation(engine::math::Slerp(view.Rotation(), engine::math::LookRotation(toTarget), dt * m_CameraLookAtSpeed));
}

void KillCamController::SetIsActive(bool value) {
    const bool changed = isActive != value;
    isActive = value;
    Characters::HitEffect::KillCameraActive = value;
    if (engine::Camera* main = _mainCamera.Get()) main->GetObject().SetActive(!value);
    // The eye's object also carries the weapon and the inventory: only its camera goes.
    if (engine::VirtualCamera* eye = _playerVCam.Get()) eye->SetEnabled(!value);
    if (auto* character = _playerCharacter.Get()) character->TurnOnFirstPersonDepthCamera(!value);
    if (engine::Camera* camera = _camera.Get()) camera->GetObject().SetActive(value);
    // The switches above are applied on every call, but listeners hear only of real changes, after
    // the cameras have been swapped.
    if (changed) OnActiveChanged.Raise(value);
}

void KillCamController::SetDisplayShown(bool shown) {
    SetObjectActive(_playerCanvas.Get(), shown);
    SetObjectActive(_weaponSwitchUI.Get(), shown);
    SetObjectActive(_spotMeterUI.Get(), shown);
    SetObjectActive(_playerUICollection.Get(), shown);
    SetObjectActive(_scopeCloseButton.Get(), shown);
    // The set's controls do not live under its own object: it hides them itself.
    if (auto* collection = _displaySet.Get(); collection && displayHeld != !shown) {
        // Reached only on a change, which keeps the holds paired: hiding twice gives one
        // Hold(true), and the next show gives one Hold(false).
        displayHeld = !shown;
        collection->Hold(displayHeld);
    }
}

void KillCamController::OnDestroy() {
    _moveTween.Kill();
    // Both pointers are cleared only when they still point here; a controller that woke later
    // keeps its registration.
    if (Instance == this) Instance = nullptr;
    if (Tessaly::Brackwell::KillCamera::Current == this) Tessaly::Brackwell::KillCamera::Current = nullptr;
    if (isActive) Characters::HitEffect::KillCameraActive = false;
    // Numbers are a mission-wide switch: a scene left mid-flight must not take them away from the next.
    if (numbersSwitchedOff) Characters::NumberPoolController::IsActive = true;
}

}  // namespace Dorvane::Utilities
