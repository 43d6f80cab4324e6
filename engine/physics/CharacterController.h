#pragma once
// CharacterController: an upright capsule moved by explicit Move calls rather than by forces. Move
// slides along walls and floors, climbs steps no higher than the step offset, refuses slopes steeper
// than the slope limit, and keeps a skin width away from surfaces. Other bodies see it as a solid;
// triggers report it. Setting the transform teleports it.
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class CharacterController : public Collider {
    DORVANE_OBJECT(CharacterController, Collider)

public:
    float Height() const { return m_Height; }
    void SetHeight(float height);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    // Degrees from horizontal; steeper surfaces act as walls.
    float SlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float StepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float SkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float MinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }

    // Moves by `motion` (world units) with collisions. Does nothing while disabled or inactive.
    CollisionFlags Move(const Vec3& motion);
    // Moves horizontally at `speed` (units per second, y ignored) over this frame's delta time, with
    // gravity; returns whether it ends on the ground.
    bool SimpleMove(const Vec3& speed);
    bool IsGrounded() const { return m_grounded; }
    CollisionFlags Flags() const { return m_flags; }
    // Displacement of the last move divided by its delta time.
    Vec3 Velocity() const { return m_velocity; }

    // Raised after each Move for every surface it touched, in the order touched.
    Event<CharacterController, const ControllerColliderHit&> OnControllerColliderHit;

    static void Reflect(TypeBuilder<CharacterController>& t);

protected:
    bool BuildShape(detail::ShapeBuild& out) const override;
    bool IsCharacterController() const override { return true; }

private:
    struct Capsule;
    Capsule MakeCapsule() const;

    float m_Height = 2.0f;
    float m_Radius = 0.5f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;

    bool m_grounded = false;
    CollisionFlags m_flags = CollisionFlags::None;
    Vec3 m_velocity{0.0f};
    float m_fallSpeed = 0.0f;  // SimpleMove's accumulated gravity
    std::vector<ControllerColliderHit> m_hits;
};

}  // namespace engine
