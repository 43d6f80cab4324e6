#pragma once
// The last bandit's death seen from behind the bullet: the view leaves the player, follows the bullet in
// slow motion to its target, watches the hit and backs off while time returns to normal. The player's
// weapon decides which shot qualifies and starts it; once per scene. The flight and every step after it
// run on unscaled time, so slow motion never lengthens them and a headless run always gets through.
//
// The view and the display stay on the kill camera afterwards: the mission ends on that kill and its
// end screens take over. Should bandits still be alive when it ends (the shot did not end the fight),
// the player's view and display come back.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/player/kit/KillCamera.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
namespace Legacy {
class Projectile;
}
}  // namespace Tessaly::Brackwell

namespace Dorvane::UI {
class PlayerUICollection;
}

namespace Dorvane::Utilities {

class KillCamController final : public engine::Component, public Tessaly::Brackwell::IKillCamera {
    DORVANE_OBJECT(KillCamController, engine::Component)

public:
    static constexpr float kSecondsPerUnit = 0.13f;
    static constexpr float kShortestFlight = 1.8f;
    static constexpr float kLongestFlight = 2.5f;
    static constexpr float kNearTargetFraction = 0.9f;
    static constexpr float kNearTargetTimeScale = 0.5f;
    static constexpr float kImpactTimeScale = 0.5f;
    static constexpr float kBackOffTimeScale = 0.8f;
    static constexpr float kBackOffDuration = 1.5f;
    static constexpr float kBackOffRise = 0.3f;

    static KillCamController* Instance;

    // Raised with IsActive on every change (the helicopter hides its body meanwhile).
    engine::Event<KillCamController, bool> OnActiveChanged;

    float m_FollowSpeed = 12.0f;
    float m_CameraLookAtSpeed = 10.0f;
    float m_InitialTimeScale = 0.1f;
    float m_LastTimeScale = 0.3f;
    float m_TimeScaleEaseDuration = 0.5f;
    float m_DelayToGoBackToMainCam = 2.0f;
    engine::Vec3 m_Offset{0.0f, 0.06f, -0.45f};
    std::string m_KillCamSFX;
    std::string m_BodyHitSFX;

    static void Reflect(engine::TypeBuilder<KillCamController>& t);

    // Seconds the bullet takes over `distance`.
    static float FlightDuration(float distance);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void StartFollowing(Tessaly::Brackwell::Legacy::Projectile& projectile, const engine::Vec3& targetPos,
                        engine::Transform* targetTransform, std::function<void()> onComplete) override;
    void StopKillCam();

    bool IsActive() const override { return isActive; }
    bool HasStartedOnce() const override { return hasStartedOnce; }
    engine::EventSink<bool>* ActiveChangedEvent() override { return &OnActiveChanged; }
    bool ReachedTarget() const { return _reachedTarget; }
    engine::Camera* KillCamera() const { return _camera.Get(); }
    float CurrentFlightDuration() const { return flightDuration; }

private:
    void FindPlayerParts();
    void SetIsActive(bool value);
    void SetDisplayShown(bool shown);
    void OnReachedTarget();

    engine::Ref<Tessaly::Brackwell::Legacy::Projectile> _projectileToFollow;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::VirtualCamera> _playerVCam;
    engine::Ref<Tessaly::Brackwell::Character> _playerCharacter;
    engine::Ref<engine::SceneObject> _playerCanvas;
    // The display's pieces, by object: each is switched off as a whole.
    engine::Ref<engine::SceneObject> _weaponSwitchUI;
    engine::Ref<engine::SceneObject> _spotMeterUI;
    engine::Ref<engine::SceneObject> _scopeCloseButton;
    engine::Ref<engine::SceneObject> _playerUICollection;
    engine::Ref<UI::PlayerUICollection> _displaySet;
    std::function<void()> _onComplete;
    engine::Tween _moveTween;
    engine::Tween backOff, halfDelay, fullDelay;
    engine::Ref<engine::SceneObject> _targetTransform;
    bool _reachedTarget = false;
    bool isActive = false;
    bool hasStartedOnce = false;
    bool nearTargetSlowed = false;
    bool numbersSwitchedOff = false;
    bool displayHeld = false;
    float flightDuration = 0.0f;
    float flightProgress = 0.0f;
};

}  // namespace Dorvane::Utilities
