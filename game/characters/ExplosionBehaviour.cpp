/*
 * Runs a single blast from query to report. Explode scales the damage, collects colliders in the
 * radius, and for each distinct, unshielded explosion response calls TakeDamage, which may itself
 * set off another blast before returning. Only after that loop come the camera shake, the
 * OnExploded event and the room's notice. The exploded and damageScaled flags keep re-entry and
 * repeated scaling out, and the shake sink is shared by all blasts.
 */
#include "game/characters/ExplosionBehaviour.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/CameraShaker.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/VibrationController.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/ExplosionResponses.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/flow/Room.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Dorvane {

namespace {
// A function-local static is built on first use, so it exists even if another static initialiser
// asks for it early.
ExplosionBehaviour::ShakeSink& CurrentShake() {
    static ExplosionBehaviour::ShakeSink sink;
    return sink;
}
// Once the sink is emptied, Shake falls back to the scene's CameraShaker.
const engine::StaticResetRegistration resetShake{"Dorvane::ExplosionBehaviour", [] { CurrentShake() = nullptr; }};
}  // namespace

void ExplosionBehaviour::SetShakeSink(ShakeSink sink) { CurrentShake() = std::move(sink); }

void ExplosionBehaviour::Reflect(engine::TypeBuilder<ExplosionBehaviour>& t) {
    t.Field("m_HitLayer", &ExplosionBehaviour::m_HitLayer);
    t.Field("m_ObstacleLayerMask", &ExplosionBehaviour::m_ObstacleLayerMask);
    t.Field("m_IgnoreObstacles", &ExplosionBehaviour::m_IgnoreObstacles);
    t.Field("m_DamageAmount", &ExplosionBehaviour::m_DamageAmount);
    t.Field("Radius", &ExplosionBehaviour::m_Radius);
    t.Field("m_ExplosionForce", &ExplosionBehaviour::m_ExplosionForce);
    t.Field("m_ExplosionSFX", &ExplosionBehaviour::m_ExplosionSFX);
}

void ExplosionBehaviour::Start() { ScaleDamageOnce(); }

void ExplosionBehaviour::ScaleDamageOnce() {
    // Start and Explode both come here, and the result overwrites m_DamageAmount. Without the
    // flag, 30 at 1.25 would become 38 and then 48.
    if (damageScaled) return;
    damageScaled = true;
    // The level's enemy health multiplier (not the damage one), rounded up: 30 at 1.25 deals 38.
    const float multiplier = LevelManager::Instance ? LevelManager::Instance->GetCurrentEnemyHealthMultiplier() : 1.0f;
    m_DamageAmount = static_cast<int>(std::ceil(static_cast<float>(m_DamageAmount) * multiplier));
}

void ExplosionBehaviour::Explode() {
    if (exploded) return;
    // Set before any response runs, so a chained blast that reaches back to this one returns at
    // once instead of recursing forever.
    exploded = true;
    // A blast set off before its first frame still deals the scaled damage.
    ScaleDamageOnce();
    Characters::CharacterSounds::Play(m_ExplosionSFX, 1.0f);
    KorvaKit::Utilities::VibrationController::PlayMediumTrigger(false);

    const engine::Vec3 centre = GetTransform().Position();
    // One buffer per blast: a chained blast runs inside this loop with its own.
    std::array<engine::Collider*, _maxColliders> found{};
    std::size_t count = 0;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    // The buffer size caps the query, so in a crowded radius colliders beyond the twentieth get no
    // response. Without a physics world the count stays 0, but the shake and the reports still
    // happen.
    if (physics) count = physics->OverlapSphere(centre, m_Radius, m_HitLayer, found.data(), found.size(), engine::QueryTriggers::Ignore);

    // Colliders go away as responses run (chains switch theirs off): hold them weakly.
    std::array<engine::Ref<engine::Collider>, _maxColliders> held;
    for (std::size_t i = 0; i < count; ++i) held[i].Reset(found[i]);
    std::array<engine::Ref<Utilities::ExplosionDamageResponseBase>, _maxColliders> reached;
    std::size_t reachedCount = 0;

    for (std::size_t i = 0; i < count; ++i) {
        engine::Collider* collider = held[i].Get();
        if (!collider) continue;
        engine::SceneObject& target = collider->GetObject();
        // The search starts at the collider's own object and goes down, so a response placed on a
        // parent isn't found from a child's collider.
        auto* response = target.GetComponentInChildren<Utilities::ExplosionDamageResponseBase>();
        if (!response) continue;
        // A response reached through several colliders takes one hit and one push.
        const bool already = std::any_of(reached.begin(), reached.begin() + static_cast<std::ptrdiff_t>(reachedCount),
                                         [response](const auto& r) { return r.Get() == response; });
        if (already) continue;
        if (!m_IgnoreObstacles && physics) {
            // The ray starts 1 unit above the centre and ends at the target object's position, not
            // at the collider's surface. A shielded response isn't added to the reached list, so
            // another of its colliders can still pass this test.
            const engine::Vec3 from = centre + engine::Vec3(0.0f, 1.0f, 0.0f);
            const engine::Vec3 to = target.GetTransform().Position() - from;
            const float distance = glm::length(to);
            // At almost zero distance the direction can't be normalised, so the target counts as
            // unshielded.
            if (distance > 1e-5f && physics->RaycastSingle(from, to / distance, distance, m_ObstacleLayerMask, engine::QueryTriggers::Ignore))
                continue;
        }
        reached[reachedCount++].Reset(response);
        auto* objectives = Objectives::ObjectiveManager::Instance();
        // Asked before TakeDamage, because a character killed by this blast would no longer count
        // as living and its hit would be missed.
        if (response->IsLivingCharacter() && objectives && objectives->AccuracyObjective())
            objectives->AccuracyObjective()->IncreaseBulletHitCount();
        response->TakeDamage(m_DamageAmount, m_ExplosionForce, centre);
    }

    Shake(centre);
    OnExploded.Raise();
    if (Environment::Room* room = Environment::Room::CurrentRoom()) room->ExplosionExploded(*this);
}

void ExplosionBehaviour::Shake(const engine::Vec3& position) const {
    constexpr float power = 15.0f, roughness = 5.0f, fadeOut = 1.5f;
    const engine::Vec3 rotation{1.0f, 1.0f, 1.0f};
    if (CurrentShake()) {
        CurrentShake()(position, power, roughness, fadeOut, rotation);
        return;
    }
    auto* shaker = GetWorld().FindObjectOfType<engine::CameraShaker>();
    if (!shaker) return;
    const float distance = glm::length(shaker->GetTransform().Position() - position);
    // Full strength up to 5 units away, then inverse to distance: at 10 units the power is 15 / 2
    // = 7.5, at 20 units 3.75.
    const float falloff = 1.0f / std::max(1.0f, distance / 5.0f);
    shaker->ShakeOnce(power * falloff, roughness, 0.0f, fadeOut, shaker->m_DefaultPositionInfluence, rotation);
}

}  // namespace Dorvane
