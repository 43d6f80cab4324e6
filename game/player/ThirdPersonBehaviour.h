#pragma once
// The third-person view between fights: the equipped character's model, seen from behind, for the run
// along the path (after the start pose, each room's completion and each cover change); it blends back into
// the first-person view as the player nears the next spot, leaning out at a lean spot.
//
// The mission's reveal waits for the model (the scene loader's hold count). A model that cannot be
// created still releases the hold and starts the run: the player then stays in first person.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class CameraBlendSettings;
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane::Characters {
class Player;
}

namespace Dorvane::Characters::Behaviours::Player {

class MatchFirstPersonMovement;
class MoveAlongSpline;
class MoveToTarget;

namespace Skin {
class PlayerModelLoader;
}

class ThirdPersonBehaviour : public engine::Component {
    DORVANE_OBJECT(ThirdPersonBehaviour, engine::Component)

public:
    static ThirdPersonBehaviour* Instance;
    static constexpr float CAM_ANIMATE_TIME = 0.5f;
    static constexpr float CAM_ANIMATE_TIME_LEAN = 0.8f;
    static constexpr float kShowAgainDelay = 0.5f;
    static constexpr float kLeanSlide = 0.8f;

    // The holder of the weapon models; placed under the model's hand once it is in.
    engine::Ref<engine::SceneObject> GunHolder;
    engine::Ref<engine::VirtualCamera> m_VCam;
    // Custom blend 0 covers the cut into this view, 1 the blend back to first person.
    engine::Ref<engine::CameraBlendSettings> m_BlendSettings;
    float m_DefaultEaseInTime = 0.5f;
    bool m_SkipPosingAtStart = false;
    engine::Vec3 m_VCamZoomInOffset{0.0f, 1.8f, -3.0f};
    float m_ZoomInDuration = 5.0f;
    engine::AnimationCurve m_ZoomInCurve;

    static void Reflect(engine::TypeBuilder<ThirdPersonBehaviour>& t);

    bool IsShowingThirdPersonCamera() const { return isShowing; }
    // The load ended with a model (Init ran) / without one (first person only).
    bool HasModel() const { return hasModel; }
    bool IsHoldingReveal() const { return holdingReveal; }
    engine::Animator* Animator() const;
    engine::SceneObject* Mesh() const;
    MatchFirstPersonMovement* Follower() const { return _matchFirstPersonMovement.Get(); }

    void ShowThirdPersonCamera();
    void HideThirdPersonCamera();
    void ShowPoseAtStart();
    void OnPoseComplete();
    void SetPlayerTransform();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init();
    void OnModelFailed();
    void ReleaseReveal();
    void OnRoomStarted(Environment::Room& room);
    void OnRoomCompleted();
    void OnPlayerChangedCover();
    void OnPlayerAlmostMovedToTarget();
    void SetBlendTime(std::size_t index, float seconds);
    void SetFirstPersonCameraLive(bool live);
    void SetDepthCamera(bool on);
    void StartRun();

    engine::Ref<Characters::Player> _player;
    engine::Ref<Skin::PlayerModelLoader> _playerModelLoader;
    engine::Ref<MatchFirstPersonMovement> _matchFirstPersonMovement;
    engine::Ref<MoveAlongSpline> _moveAlongSpline;
    engine::Ref<MoveToTarget> _moveToTarget;
    engine::Vec3 _meshStartingPosition{0.0f};
    engine::Tween zoom;
    engine::Tween slide;
    bool holdingReveal = false;
    bool hasModel = false;
    bool isShowing = false;
    bool subscribed = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player
