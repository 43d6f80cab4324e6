/*
 * Gives the physics enums and component types to the field registry in one call. Each enum is
 * passed as pairs of name and number, and the component types follow through TypeOf. The numbers
 * are spelled out here, so they have to agree with the enum declarations: a value changed there
 * must be changed here too.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "engine/core/SceneObject.h"

namespace engine {

void RegisterPhysicsTypes() {
    // The numbers are not consecutive: Acceleration is 5, so a position in this list cannot stand
    // in for the value.
    RegisterEnum<ForceMode>({{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
    RegisterEnum<CollisionDetectionMode>({{"Discrete", 0}, {"Continuous", 1}});
    RegisterEnum<RigidbodyInterpolation>({{"None", 0}, {"Interpolate", 1}});
    // Each axis has its own bit and the last three names are sums: 2 + 4 + 8 = 14, 16 + 32 + 64 =
    // 112, and 14 + 112 = 126.
    RegisterEnum<RigidbodyConstraints>({{"None", 0},
                                        {"FreezePositionX", 2},
                                        {"FreezePositionY", 4},
                                        {"FreezePositionZ", 8},
                                        {"FreezeRotationX", 16},
                                        {"FreezeRotationY", 32},
                                        {"FreezeRotationZ", 64},
                                        {"FreezePosition", 14},
                                        {"FreezeRotation", 112},
                                        {"FreezeAll", 126}});
    RegisterEnum<CapsuleDirection>({{"X", 0}, {"Y", 1}, {"Z", 2}});
    RegisterEnum<PrimitiveMesh>(
        {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4}, {"Plane", 5}, {"Quad", 6}});
    RegisterEnum<JointMotion>({{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
    RegisterEnum<QueryTriggers>({{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});
    // Single bits that can be combined: touching at the sides and below is 1 + 4 = 5.
    RegisterEnum<CollisionFlags>({{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}});

    TypeOf<Collider>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<MeshCollider>();
    TypeOf<CharacterController>();
    TypeOf<Rigidbody>();
    TypeOf<ConfigurableJoint>();
}

}  // namespace engine
