#pragma once
// What a body part needs of the bullet that reached it. The shooter kit's projectile implements
// IDamageProjectile; a body part keeps a ProjectileSnapshot of the last one, so nothing dangles once the
// bullet object returns to its pool.
#include "engine/base/Math.h"

namespace Dorvane::Characters {

class IDamageProjectile {
public:
    virtual ~IDamageProjectile() = default;
    // The bullet's damage at `hitPosition`: its amount, with its fall-off over the distance from its spawn
    // position applied (rounded up), when it has one.
    virtual int DamageAt(const engine::Vec3& hitPosition) const = 0;
    virtual engine::Vec3 SpawnPosition() const = 0;
    virtual engine::Vec3 CurrentPosition() const = 0;
};

struct ProjectileSnapshot {
    engine::Vec3 spawnPosition{0.0f};
    engine::Vec3 position{0.0f};
    bool valid = false;

    static ProjectileSnapshot Of(const IDamageProjectile& projectile) {
        return {projectile.SpawnPosition(), projectile.CurrentPosition(), true};
    }
};

// A plain bullet with fixed damage: scripted shots and tests.
class FixedDamageProjectile final : public IDamageProjectile {
public:
    FixedDamageProjectile(int damageAmount, const engine::Vec3& spawnPosition, const engine::Vec3& currentPosition)
        : damage(damageAmount), spawn(spawnPosition), position(currentPosition) {}
    int DamageAt(const engine::Vec3&) const override { return damage; }
    engine::Vec3 SpawnPosition() const override { return spawn; }
    engine::Vec3 CurrentPosition() const override { return position; }

private:
    int damage;
    engine::Vec3 spawn;
    engine::Vec3 position;
};

}  // namespace Dorvane::Characters
