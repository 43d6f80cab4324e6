#pragma once
// Turns the player's view to a target without touch input: each frame the camera look turns towards it
// at a steady speed, and once the target lies within the dead zone around the screen centre the look is
// complete: a short turn settles the view on it and OnLookAtCompleted is raised. With
// StopIfLookAtComplete off it keeps turning and raises the event on every frame the target is inside.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"

namespace Tessaly::Brackwell {
class CameraLook;
class Character;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Characters::Behaviours::Player {

class LookAtTarget final : public engine::Component {
    DORVANE_OBJECT(LookAtTarget, engine::Component)

public:
    static constexpr float kTurnSpeed = 5.0f;
    static constexpr float kSettleDuration = 0.5f;

    // Viewport units from the screen centre (1: every on-screen point is inside).
    float m_LookDeadZone = 1.0f;

    engine::Event<LookAtTarget> OnLookAtCompleted;

    static void Reflect(engine::TypeBuilder<LookAtTarget>& t);

    void Awake() override;
    void Update() override;

    engine::SceneObject* Target() const { return m_Target.Get(); }
    // A different target (none included) starts a new look; the same target changes nothing.
    void SetTarget(engine::SceneObject* target);
    bool LookAtComplete() const { return _lookAtComplete; }
    bool StopIfLookAtComplete() const { return _stopIfLookAtComplete; }
    void SetStopIfLookAtComplete(bool value) { _stopIfLookAtComplete = value; }
    // Snaps the view onto the target, when there is one.
    void ForceLookAtTarget();
    void LookAtTargetVector(const engine::Vec3& position);

    // Where `world` lies on the player's screen, (0, 0) bottom left to (1, 1) top right; z is the depth
    // in front of the eye (negative behind it). The main camera's view when there is one, else the eye's.
    engine::Vec3 ViewportPoint(const engine::Vec3& world) const;

private:
    engine::Ref<engine::SceneObject> m_Target;
    engine::Ref<Tessaly::Brackwell::Character> _character;
    engine::Ref<Tessaly::Brackwell::CameraLook> _cameraLook;
    bool _lookAtComplete = false;
    bool _stopIfLookAtComplete = true;
};

}  // namespace Dorvane::Characters::Behaviours::Player
