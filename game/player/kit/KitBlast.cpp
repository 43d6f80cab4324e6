/*
 * Handles the two effects of an explosion as separate passes over the colliders in a sphere: one
 * damages characters, the other pushes bodies and triggers props. Neither pass calls the other, so
 * a caller that wants both must run both. Neighbouring barrels and tanks are only flagged here,
 * which keeps a chain of explosions from recursing inside one blast.
 */
#include "game/player/kit/KitBlast.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/ExplosionResponses.h"
#include "game/characters/Health.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/player/kit/ExplosiveBarrelScript.h"
#include "game/player/kit/GasTankScript.h"
#include "game/player/kit/TargetScript.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <set>
#include <vector>

namespace Tessaly::Brackwell::Legacy {

namespace {
// The authored force is scaled as the kit's blasts have always been.
constexpr float kForceScale = 50.0f;
// Upper limit on the colliders one query can return; in a crowded range, those beyond it take no
// part in the blast.
constexpr std::size_t kMaxColliders = 256;

// The list starts at full size so that the query has room to write, then shrinks to the count it
// reports. The mask has every bit set, so no layer is left out.
std::vector<engine::Collider*> InRange(engine::PhysicsWorld& physics, const engine::Vec3& position, float radius) {
    std::vector<engine::Collider*> found(kMaxColliders, nullptr);
    found.resize(physics.OverlapSphere(position, radius, 0xFFFFFFFFu, found.data(), found.size()));
    return found;
}
}  // namespace

int DamageCharactersInRange(engine::Component& source, const engine::Vec3& position, float radius, int damage, float force) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(source.GetWorld());
    if (!physics || damage <= 0 || radius <= 0.0f) return 0;
    // Characters first gathered, then hit: a death switches colliders and bodies over mid-loop.
    std::vector<engine::Ref<Dorvane::Characters::Character>> reached;
    for (engine::Collider* collider : InRange(*physics, position, radius)) {
        // The receiver is looked up on the collider's own object, so a collider without one does
        // not lead to a character.
        auto* part = collider->GetObject().GetComponent<Dorvane::Characters::DamageReceiver>();
        Dorvane::Characters::Character* character = part ? part->GetCharacter() : nullptr;
        if (!character || character->IsDead) continue;
        if (std::none_of(reached.begin(), reached.end(), [character](const auto& r) { return r.Get() == character; }))
            reached.emplace_back(character);
    }
    int hit = 0;
    for (const auto& ref : reached) {
        Dorvane::Characters::Character* character = ref.Get();
        // Checked again because hitting one character can change another before its turn comes.
        if (!character || character->IsDead) continue;
        if (auto* objectives = Dorvane::Objectives::ObjectiveManager::Instance(); objectives && objectives->AccuracyObjective())
            objectives->AccuracyObjective()->IncreaseBulletHitCount();
        // The explosion response gets the force and centre as well as the damage. Health is the
        // fallback and takes the damage alone; only one of the two is called, so this loop does
        // not deal it twice.
        if (auto* response = character->GetObject().GetComponentInChildren<Dorvane::CharacterExplosionDamageResponse>(true))
            response->TakeDamage(damage, force, position);
        else if (Dorvane::Characters::Health* health = character->GetHealth())
            health->DealDamage(damage, Dorvane::Characters::DamageType::Explosive);
        // Counts the character as reached even if it had neither a response nor health to take the
        // damage.
        ++hit;
    }
    return hit;
}

void KitBlast(engine::Component& source, const KitBlastSettings& settings) {
    engine::World& world = source.GetWorld();
    engine::AssetSystem& assets = engine::Assets(world);
    const engine::Vec3 position = source.GetTransform().Position();
    // Placed before the physics check, so the destroyed template appears even in a world without
    // physics.
    if (!settings.destroyedPrefab.empty()) assets.Instantiate(settings.destroyedPrefab, position, source.GetTransform().Rotation());

    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world);
    if (!physics) return;
    std::set<engine::SceneObject*> seen;
    for (engine::Collider* collider : InRange(*physics, position, settings.radius)) {
        engine::SceneObject& other = collider->GetObject();
        // The source must not set itself off, and an object with several colliders is handled
        // once: a barrel with two colliders in range gets one push.
        if (&other == &source.GetObject() || !seen.insert(&other).second) continue;
        if (engine::Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(settings.force * kForceScale, position, settings.radius);
        if (other.CompareTag("ExplosiveBarrel")) {
            if (auto* next = other.GetComponentInParent<ExplosiveBarrelScript>(true)) next->explode = true;
        } else if (other.CompareTag("GasTank")) {
            // An object tagged as a tank may carry the barrel script instead, in which case that
            // script is flagged.
            if (auto* tank = other.GetComponentInParent<GasTankScript>(true)) tank->isHit = true;
            else if (auto* next = other.GetComponentInParent<ExplosiveBarrelScript>(true)) next->explode = true;
        } else if (other.CompareTag("Target")) {
            // Only a raised target takes the hit; the others are left alone.
            if (auto* target = other.GetComponentInParent<TargetScript>(true); target && target->IsRaised()) target->SetIsHit(true);
        }
    }
    if (!settings.explosionPrefab.empty()) {
        // Looks up to 50 units straight down. With no ground there, the explosion appears at the
        // blast position without rotation.
        const auto ground = physics->RaycastSingle(position, {0.0f, -1.0f, 0.0f}, 50.0f, 0xFFFFFFFFu);
        const engine::Vec3 at = ground ? ground->point : position;
        // Turns the up axis onto the surface normal, so the effect tilts with a slope; on level
        // ground the rotation is identity. The normal is normalized because glm::rotation expects
        // unit vectors.
        const engine::Quat facing =
            ground ? engine::Quat(glm::rotation(engine::Vec3(0.0f, 1.0f, 0.0f), glm::normalize(ground->normal))) : engine::Quat(1, 0, 0, 0);
        assets.Instantiate(settings.explosionPrefab, at, facing);
    }
}

}  // namespace Tessaly::Brackwell::Legacy
