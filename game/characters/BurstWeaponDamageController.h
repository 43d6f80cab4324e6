#pragma once
// The mission's bookkeeping of player bullets: how much a bullet deals at a body part, and which bodies
// each burst of a burst weapon reached (kept for the weapon; no damage rule reads it).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <unordered_map>

namespace Dorvane::Characters {

class Health;
class IDamageProjectile;

class BurstWeaponDamageController : public engine::Component {
    DORVANE_OBJECT(BurstWeaponDamageController, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<BurstWeaponDamageController>&) {}
    static BurstWeaponDamageController* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The bullet's damage with its fall-off at `hitPos`.
    int GetDamageForProjectile(const IDamageProjectile& projectile, Health* health, const engine::Vec3& hitPos) const;
    void AddProjectileForBurstDamage(const IDamageProjectile& projectile);
    void IncreaseBurstCompletedCount() { ++_burstCompletedCount; }
    void AddHealthInDamageTakenList(Health* health, const IDamageProjectile& projectile);
    // The player's reload empties the records; the burst number goes on.
    void ClearAll();

    int BurstCompletedCount() const { return _burstCompletedCount; }
    int BurstOf(const Health* health) const;

private:
    int _burstCompletedCount = 0;
    std::unordered_map<const Health*, int> healthBursts;
    std::unordered_map<const IDamageProjectile*, int> projectileBursts;
};

}  // namespace Dorvane::Characters
