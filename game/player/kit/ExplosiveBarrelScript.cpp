#include "game/player/kit/ExplosiveBarrelScript.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/kit/TargetScript.h"

#include <glm/gtx/quaternion.hpp>

#include <set>

namespace Tessaly::Brackwell::Legacy {

std::function<void(engine::World&, const engine::Vec3&, float)> ExplosiveBarrelScript::OnBlast;

namespace {
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.Legacy.ExplosiveBarrelScript.OnBlast",
                                             [] { ExplosiveBarrelScript::OnBlast = nullptr; }};
// The authored force is scaled as the blast's push has always been.
constexpr float kForceScale = 50.0f;
}  // namespace

void ExplosiveBarrelScript::Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t) {
    t.Field("m_MinTime", &ExplosiveBarrelScript::m_MinTime)
        .Field("m_MaxTime", &ExplosiveBarrelScript::m_MaxTime)
        .Field("m_ExplosionTimer", &ExplosiveBarrelScript::m_ExplosionTimer)
        .Field("m_ExplosionRadius", &ExplosiveBarrelScript::m_ExplosionRadius)
        .Field("m_ExplosionForce", &ExplosiveBarrelScript::m_ExplosionForce)
        .Field("m_DestroyedBarrelPrefab", &ExplosiveBarrelScript::m_DestroyedBarrelPrefab)
        .Field("m_ExplosionPrefab", &ExplosiveBarrelScript::m_ExplosionPrefab);
}

void ExplosiveBarrelScript::Update() {
    if (explode && !started) {
        started = true;
        StartRoutine(Explode());
    }
}

engine::Routine ExplosiveBarrelScript::Explode() {
    if (m_ExplosionTimer > 0.0f) co_await engine::Seconds(m_ExplosionTimer);
    co_await engine::Seconds(engine::random::Range(m_MinTime, m_MaxTime));
    Blast();
}

void ExplosiveBarrelScript::Blast() {
    exploded = true;
    engine::World& world = GetWorld();
    engine::AssetSystem& assets = engine::Assets(world);
    const engine::Vec3 position = GetTransform().Position();
    if (!m_DestroyedBarrelPrefab.empty()) assets.Instantiate(m_DestroyedBarrelPrefab, position, GetTransform().Rotation());

    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world)) {
        std::vector<engine::Collider*> inRange(256, nullptr);
        inRange.resize(physics->OverlapSphere(position, m_ExplosionRadius, 0xFFFFFFFFu, inRange.data(), inRange.size()));
        std::set<engine::SceneObject*> seen;
        for (engine::Collider* collider : inRange) {
            engine::SceneObject& other = collider->GetObject();
            if (&other == &GetObject() || !seen.insert(&other).second) continue;
            if (engine::Rigidbody* body = collider->AttachedRigidbody())
                body->AddExplosionForce(m_ExplosionForce * kForceScale, position, m_ExplosionRadius);
            if (other.CompareTag("ExplosiveBarrel") || other.CompareTag("GasTank")) {
                if (auto* next = other.GetComponentInParent<ExplosiveBarrelScript>(true)) next->explode = true;
            } else if (other.CompareTag("Target")) {
                // Only a raised target takes the hit; the others are left alone.
                if (auto* target = other.GetComponentInParent<TargetScript>(true); target && target->IsRaised()) target->SetIsHit(true);
            }
        }
        if (!m_ExplosionPrefab.empty()) {
            const auto ground = physics->RaycastSingle(position, {0.0f, -1.0f, 0.0f}, 50.0f, 0xFFFFFFFFu);
            const engine::Vec3 at = ground ? ground->point : position;
            const engine::Quat facing = ground ? engine::Quat(glm::rotation(engine::Vec3(0.0f, 1.0f, 0.0f), glm::normalize(ground->normal))) : engine::Quat(1, 0, 0, 0);
            assets.Instantiate(m_ExplosionPrefab, at, facing);
        }
    }
    if (OnBlast) OnBlast(world, position, m_ExplosionRadius);
    world.Destroy(GetObject());
}

}  // namespace Tessaly::Brackwell::Legacy
