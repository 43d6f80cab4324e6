#pragma once
// The crowd arena: a floor, pillars, falling crates and N character controllers that walk to random
// waypoints and check their line of sight to a fixed player point every step. Seeded, so two runs (or
// the fast and the reference query paths) do the same work. The benchmark times it; the physics tests
// check its results against Bullet's own queries.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace physics_arena {

using namespace engine;

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr float kWalkSpeed = 3.0f;
inline constexpr float kHalfArena = 20.0f;
inline const Vec3 kPlayerPoint{0.0f, 1.0f, -18.0f};

struct Counters {
    std::uint64_t moves = 0;
    std::uint64_t rays = 0;
    std::uint64_t blocked = 0;
};

class Arena {
public:
    struct Walker {
        CharacterController* controller = nullptr;
        Vec3 waypoint{0.0f};
        float repick = 0.0f;  // seconds until the next waypoint
    };

    Arena(int characters, std::uint32_t seed) : physics(world.AddSystem<PhysicsWorld>(world)), rng(seed) {
        world.CreateScene("Arena");
        world.GetTime().SetFixedDeltaTime(kStep);
        Box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(2.0f * kHalfArena, 1.0f, 2.0f * kHalfArena));
        std::uniform_real_distribution<float> inner(-17.0f, 17.0f);
        for (int i = 0; i < 20; ++i) Box("Pillar", Vec3(inner(rng), 1.0f, inner(rng)), Vec3(1.5f, 2.0f, 1.5f));
        for (int i = 0; i < 20; ++i) {
            BoxCollider& crate = Box("Crate", Vec3(inner(rng), 3.0f + 0.2f * static_cast<float>(i), inner(rng)), Vec3(0.6f));
            crate.GetObject().AddComponent<Rigidbody>()->SetMass(1.0f);
        }
        std::uniform_real_distribution<float> anywhere(-kHalfArena + 1.0f, kHalfArena - 1.0f);
        for (int i = 0; i < characters; ++i) {
            SceneObject& o = world.CreateObject("Character");
            o.GetTransform().SetPosition(Vec3(anywhere(rng), 1.0f, anywhere(rng)));
            auto* controller = o.AddComponent<CharacterController>();
            controller->SetRadius(0.35f);
            controller->SetHeight(1.8f);
            walkers.push_back({controller, {}, 0.0f});
            objects.push_back(&o);
        }
        rays.resize(walkers.size());
    }

    // One frame of one physics step: every character walks and looks, then the world steps.
    void Frame() {
        std::uniform_real_distribution<float> anywhere(-kHalfArena + 1.0f, kHalfArena - 1.0f);
        std::uniform_real_distribution<float> interval(1.5f, 2.5f);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            Walker& w = walkers[i];
            w.repick -= kStep;
            if (w.repick <= 0.0f) {
                w.waypoint = Vec3(anywhere(rng), 0.0f, anywhere(rng));
                w.repick += interval(rng);
            }
            const Vec3 position = w.controller->GetTransform().Position();
            Vec3 to = w.waypoint - position;
            to.y = 0.0f;
            const float distance = std::sqrt(to.x * to.x + to.z * to.z);
            const Vec3 motion = distance > 1e-4f ? to * (std::min(kWalkSpeed * kStep, distance) / distance) : Vec3(0.0f);
            w.controller->Move(motion);
            ++counters.moves;
            const Vec3 eye = w.controller->GetTransform().Position() + Vec3(0.0f, 0.6f, 0.0f);
            rays[i] = physics.Linecast(eye, kPlayerPoint, kDefaultRaycastLayers);
            ++counters.rays;
            if (rays[i]) ++counters.blocked;
            if (afterRay) afterRay(i);
        }
        world.Frame(static_cast<double>(kStep));
    }

    // Where `object` comes in `objects` (-1 when it is not the arena's).
    int IndexOf(const SceneObject* object) const {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == object) return static_cast<int>(i);
        return -1;
    }

    World world;
    PhysicsWorld& physics;
    std::mt19937 rng;
    std::vector<Walker> walkers;
    std::vector<SceneObject*> objects;  // everything with a collider, in the order made
    std::vector<std::optional<RaycastHit>> rays;  // this frame's line of sight, per character
    Counters counters;
    // Called right after character i's ray, while the world is as the ray saw it.
    std::function<void(std::size_t)> afterRay;

private:
    BoxCollider& Box(const char* name, const Vec3& position, const Vec3& size) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        objects.push_back(&o);
        return *box;
    }
};

}  // namespace physics_arena
