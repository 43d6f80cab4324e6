#pragma once
// A world with a physics system and helpers that build the few shapes the physics tests need.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

inline constexpr float kStep = 0.02f;

// Names parameterised cases after their `name` member.
struct CaseName {
    template <typename P>
    std::string operator()(const P& p) const {
        return p.param.name;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world.AddSystem<PhysicsWorld>(world)) { world.CreateScene("Test"); }

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(kStep);
    }

    SceneObject& Object(const std::string& name, const Vec3& position, int layer = 0) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
        SceneObject& o = Object(name, position, layer);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        return *box;
    }
    SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius, int layer = 0) {
        SceneObject& o = Object(name, position, layer);
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return *sphere;
    }
    // A body that only moves when told to.
    Rigidbody& Kinematic(Collider& collider) {
        auto* rb = collider.GetObject().AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        return *rb;
    }
    Rigidbody& Dynamic(Collider& collider, float mass = 1.0f, bool gravity = true) {
        auto* rb = collider.GetObject().AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return *rb;
    }

    World world;
    PhysicsWorld& physics;
};

}  // namespace physics_test
