/*
 * Turns the explode flag into a single delayed explosion. Update polls the flag and starts the
 * Explode routine, which waits and then calls Blast. Blast hands the prefabs, radius and force to
 * KitBlast, hurts characters through OnBlast and destroys the object. Nothing here sets started or
 * exploded back to false, so a barrel goes off once.
 */
#include "game/player/kit/ExplosiveBarrelScript.h"

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/kit/KitBlast.h"

namespace Tessaly::Brackwell::Legacy {

void ExplosiveBarrelScript::Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t) {
    t.Field("m_MinTime", &ExplosiveBarrelScript::m_MinTime)
        .Field("m_MaxTime", &ExplosiveBarrelScript::m_MaxTime)
        .Field("m_ExplosionTimer", &ExplosiveBarrelScript::m_ExplosionTimer)
        .Field("m_ExplosionRadius", &ExplosiveBarrelScript::m_ExplosionRadius)
        .Field("m_ExplosionForce", &ExplosiveBarrelScript::m_ExplosionForce)
        .Field("m_DamageRadius", &ExplosiveBarrelScript::m_DamageRadius)
        .Field("m_DamageAmount", &ExplosiveBarrelScript::m_DamageAmount)
        .Field("m_CharacterPush", &ExplosiveBarrelScript::m_CharacterPush)
        .Field("m_DestroyedBarrelPrefab", &ExplosiveBarrelScript::m_DestroyedBarrelPrefab)
        .Field("m_ExplosionPrefab", &ExplosiveBarrelScript::m_ExplosionPrefab);
}

void ExplosiveBarrelScript::Update() {
    // explode stays true during the wait, so without started each further frame would start
    // another routine.
    if (explode && !started) {
        started = true;
        StartRoutine(Explode());
    }
}

engine::Routine ExplosiveBarrelScript::Explode() {
    // With the default timer of 0 this wait is skipped and the delay is 0.05 to 0.25 seconds; a
    // timer of 2 makes it 2.05 to 2.25.
    if (m_ExplosionTimer > 0.0f) co_await engine::Seconds(m_ExplosionTimer);
    co_await engine::Seconds(engine::random::Range(m_MinTime, m_MaxTime));
    Blast();
}

int ExplosiveBarrelScript::OnBlast(const engine::Vec3& position) {
    return DamageCharactersInRange(*this, position, m_DamageRadius, m_DamageAmount, m_CharacterPush);
}

void ExplosiveBarrelScript::Blast() {
    // Set before KitBlast runs, so whatever asks HasExploded during the blast already gets true.
    exploded = true;
    KitBlastSettings settings;
    settings.radius = m_ExplosionRadius;
    settings.force = m_ExplosionForce;
    settings.destroyedPrefab = m_DestroyedBarrelPrefab;
    settings.explosionPrefab = m_ExplosionPrefab;
    KitBlast(*this, settings);
    OnBlast(GetTransform().Position());
    // Destroyed last, because KitBlast and OnBlast both work from this object and its position.
    GetWorld().Destroy(GetObject());
}

}  // namespace Tessaly::Brackwell::Legacy
