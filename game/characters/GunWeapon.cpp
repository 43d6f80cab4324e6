/*
 * Shows one pellet for each Fire call: it spends a cartridge, plays the muzzle flash, raises
 * OnShoot, settles where the shot ends and picks the sound. The caller has already decided hit or
 * miss, so only a miss casts a ray, through CheckForImpact. The end point stays in lastShotEnd
 * until the next shot. Awake fills the magazine, and the attack interval is worked by Update each
 * frame, whether or not the gun fires.
 */
#include "game/characters/GunWeapon.h"

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/ImpactParticles.h"

namespace Dorvane::Characters::Behaviours::NPC {

void AttackData::Reflect(engine::TypeBuilder<AttackData>& t) {
    t.Field("AttackDistance", &AttackData::AttackDistance);
    t.Field("AttackInterval", &AttackData::AttackInterval);
    t.Field("AttackRegisterDelay", &AttackData::AttackRegisterDelay);
    t.Field("AttackDamage", &AttackData::AttackDamage);
    t.Field("AttackSFX", &AttackData::AttackSFX);
    t.Field("HitSFX", &AttackData::HitSFX);
    t.Field("MissSFX", &AttackData::MissSFX);
}

void GunWeapon::Reflect(engine::TypeBuilder<GunWeapon>& t) {
    t.Field("m_AttackData", &GunWeapon::m_AttackData);
    t.Field("m_MaxAmmo", &GunWeapon::m_MaxAmmo);
    t.Field("m_ReloadTime", &GunWeapon::m_ReloadTime);
    t.Field("m_ShotCount", &GunWeapon::m_ShotCount);
    t.Field("m_HasBurstShot", &GunWeapon::m_HasBurstShot);
    t.Field("m_BurstShotCount", &GunWeapon::m_BurstShotCount);
    t.Field("m_BurstShotInterval", &GunWeapon::m_BurstShotInterval);
    t.Field("m_BulletSpawnPos", &GunWeapon::m_BulletSpawnPos);
    t.Field("m_Muzzle", &GunWeapon::m_Muzzle);
    t.Field("m_HitLayerMask", &GunWeapon::m_HitLayerMask);
}

void GunWeapon::Awake() { CurrentAmmo = m_MaxAmmo; }

void GunWeapon::Update() { m_AttackData.AttackInterval.Wait(); }

engine::Vec3 GunWeapon::MuzzlePosition() const {
    return m_BulletSpawnPos ? m_BulletSpawnPos->GetTransform().Position() : GetTransform().Position();
}

// Position and direction fall back together to the gun's own transform when no spawn point is set.
// The offset moves only the trail: CheckForImpact still casts from MuzzlePosition, so it never
// changes which wall a miss strikes.
engine::Vec3 GunWeapon::BulletTrailStart() const {
    const engine::SceneObject& muzzle = m_BulletSpawnPos ? *m_BulletSpawnPos.Get() : GetObject();
    return MuzzlePosition() + muzzle.GetTransform().Forward() * bulletTrailForwardOffset;
}

void GunWeapon::Fire(const engine::Vec3& targetPosition, bool hitRegistered) {
    // The count isn't tested here, so callers check for ammunition first. An unlimited gun keeps
    // the -1 that Awake copied.
    if (!HasInfiniteAmmo()) --CurrentAmmo;
    if (engine::ParticleSystem* muzzle = m_Muzzle.Get()) muzzle->Play();
    OnShoot.Raise();
    lastShotEnd = hitRegistered ? targetPosition : CheckForImpact(targetPosition);
    if (hitRegistered) CharacterSounds::Play(m_AttackData.HitSFX, 1.0f);
    else CharacterSounds::PlayDelayed(m_AttackData.MissSFX, 1.5f);
}

engine::Vec3 GunWeapon::CheckForImpact(const engine::Vec3& target) const {
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    const engine::Vec3 from = MuzzlePosition();
    const engine::Vec3 to = target - from;
    const float distance = glm::length(to);
    // A target at the muzzle would make the division below divide by zero. Otherwise, with the
    // muzzle at (0,0,0) and the target at (0,0,10), the ray runs 10 units along (0,0,1); a wall at
    // 4 ends the shot at (0,0,4), while one at 12 is out of reach.
    if (!physics || distance < 1e-4f) return target;
    auto hit = physics->RaycastSingle(from, to / distance, distance, m_HitLayerMask, engine::QueryTriggers::Ignore);
    if (!hit) return target;
    // Every wall stops the miss, even one without an impact effect of its own.
    ImpactParticles::ShowImpactParticle(hit->Tag(), hit->point, hit->normal, true);
    return hit->point;
}

}  // namespace Dorvane::Characters::Behaviours::NPC
