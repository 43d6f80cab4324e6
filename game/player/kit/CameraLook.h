#pragma once
// The first-person look, on the camera pivot, after every frame's updates: the character's look input
// turns the rig (yaw) and the pivot (pitch, clamped), at once or eased; scripted looks turn the view
// toward points (at once, for a while, or over a time).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "game/player/QuaternionClamp.h"

namespace Dorvane::Utilities {
class QuaternionClamp;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;

class CameraLook final : public engine::Component {
    DORVANE_OBJECT(CameraLook, engine::Component)

public:
    static constexpr const char* kInterpolationSpeedKey = "camera_interpolation_speed_key";

    engine::Vec2 sensitivity{1.0f, 1.0f};
    // Lowest and highest pitch, degrees.
    engine::Vec2 yClamp{-60.0f, 60.0f};
    bool smooth = false;
    float interpolationSpeed = 25.0f;
    engine::Ref<Dorvane::Utilities::QuaternionClamp> yAngleClamp;
    // Raised to make every look re-read the stored easing rate on its next frame.
    static bool RefreshInterpolationSpeed;

    static void Reflect(engine::TypeBuilder<CameraLook>& t);

    void Start() override;
    void LateUpdate() override;

    void StartLookTowardsPos(const engine::Vec3& position, float duration);
    void LookTowardsPosAtSpeed(const engine::Vec3& position, float speed);
    void LookAtPos(const engine::Vec3& position);
    void KeepLookingAtAFixedPos(const engine::Vec3& lookAtPos, float duration);
    void AddYRotation(float angleDifference);
    void SetLookAtClamp(Dorvane::Utilities::QuaternionClamp* quaternionClamp);
    void UpdateInterpolationSpeed();

    engine::Vec2 LookDelta() const { return lookDelta; }
    bool IsKeepingLook() const { return _startedLookingAtFixedPos; }
    bool IsLookingTowards() const { return _startedLookTowards; }
    const engine::Vec3& FixedLookAtPos() const { return _fixedLookAtPos; }
    const engine::Quat& RotationCharacter() const { return rotationCharacter; }
    const engine::Quat& RotationCamera() const { return rotationCamera; }
    // The pitch clamp: 2·atan(x/w) held within yClamp.
    engine::Quat ClampX(const engine::Quat& q) const;

private:
    void LookInput();
    void LookTowardsStep(const engine::Vec3& position, float t);
    engine::Transform* Rig() const;
    engine::Transform* WorldCamera() const;
    float Now() const;

    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<engine::SceneObject> vCcameraTransform;
    engine::Quat rotationCharacter{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat rotationCamera{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec2 lookDelta{0.0f};

    bool _startedLookingAtFixedPos = false;
    float _startedLookingAtFixedPosTime = 0.0f;
    float _LookingAtDurationForFixedPos = 0.0f;
    engine::Vec3 _fixedLookAtPos{0.0f};

    bool _startedLookTowards = false;
    float _startedLookingTowardsTime = 0.0f;
    float _LookingTowardsDuration = 0.0f;
    engine::Vec3 _lookTowardsPos{0.0f};
};

}  // namespace Tessaly::Brackwell
