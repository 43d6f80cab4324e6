/*
 * Links bullets to bursts and bursts to the bodies they reached. A bullet is stamped with the
 * current burst number when it is added, and a body it hits takes over that stamp, not the number
 * current at the hit. For example, a bullet added during burst 2 that lands after the count has
 * risen to 3 records 2 for the body.
 */
#include "game/characters/BurstWeaponDamageController.h"

#include "engine/base/StaticReset.h"
#include "game/characters/DamageSource.h"

namespace Dorvane::Characters {

namespace {
BurstWeaponDamageController*& Current() {
    static BurstWeaponDamageController* current = nullptr;
    return current;
}
const engine::StaticResetRegistration resetCurrent{"Dorvane::Characters::BurstWeaponDamageController",
                                                   [] { Current() = nullptr; }};
}  // namespace

BurstWeaponDamageController* BurstWeaponDamageController::Instance() { return Current(); }

void BurstWeaponDamageController::Awake() { Current() = this; }

void BurstWeaponDamageController::OnDestroy() {
    // A newer controller may already have taken the slot in its Awake; only the current holder
    // empties it.
    if (Current() == this) Current() = nullptr;
}

int BurstWeaponDamageController::GetDamageForProjectile(const IDamageProjectile& projectile, Health*,
                                                        const engine::Vec3& hitPos) const {
    return projectile.DamageAt(hitPos);
}

void BurstWeaponDamageController::AddProjectileForBurstDamage(const IDamageProjectile& projectile) {
    projectileBursts[&projectile] = _burstCompletedCount;
}

void BurstWeaponDamageController::AddHealthInDamageTakenList(Health* health, const IDamageProjectile& projectile) {
    auto found = projectileBursts.find(&projectile);
    // A bullet added before the last ClearAll is no longer known, so its hit records nothing.
    if (health && found != projectileBursts.end()) healthBursts[health] = found->second;
}

void BurstWeaponDamageController::ClearAll() {
    healthBursts.clear();
    projectileBursts.clear();
}

int BurstWeaponDamageController::BurstOf(const Health* health) const {
    auto found = healthBursts.find(health);
    return found == healthBursts.end() ? -1 : found->second;
}

}  // namespace Dorvane::Characters
