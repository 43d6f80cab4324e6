#pragma once
// Everything the physics module sends:
//   Component::OnTriggerEnter/Stay/Exit(Collider& other)         after each step, to both sides
//   Component::OnCollisionEnter/Stay/Exit(const Collision& other) after each step, to both sides
//   CharacterController::OnControllerColliderHit(const ControllerColliderHit&)  after each Move
//   ConfigurableJoint::OnJointBreak(float breakForce)              after the step that broke it
#include "engine/base/Math.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;

// A surface a character controller ran into during Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    SceneObject* object = nullptr;   // the collider's object
    Vec3 point{0.0f};
    Vec3 normal{0.0f};         // points out of the surface, towards the controller
    Vec3 moveDirection{0.0f};  // direction of the move pass that touched it
    float moveLength = 0.0f;   // how far that pass went before touching
};

}  // namespace engine
