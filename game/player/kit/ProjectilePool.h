#pragma once
// A weapon's pool of projectiles: taking one activates it, returning one deactivates it, a return of one
// already in the pool is refused; 10 are reserved and at most 100 kept (the rest are destroyed).
#include "engine/core/Ref.h"
#include "engine/fx/ObjectPool.h"
#include "game/player/kit/Projectile.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Tessaly::Brackwell::Legacy {

class ProjectilePool final : public IProjectilePool {
public:
    static constexpr std::size_t kInitialCapacity = 10;
    static constexpr std::size_t kMaxKept = 100;

    ProjectilePool(engine::World& world, std::string projectileTemplate);
    ~ProjectilePool() override;

    // An active projectile (new or reused); null when the template does not load or has no Projectile.
    engine::SceneObject* Take();
    void ReturnProjectile(engine::SceneObject& projectile) override;
    std::size_t CountInactive() const { return pool.CountInactive(); }

private:
    engine::World& world;
    std::string key;
    engine::ObjectPool<engine::Ref<engine::SceneObject>> pool;
    // Every projectile made, so none keeps pointing at this pool once it is gone.
    std::vector<engine::Ref<Projectile>> made;
};

}  // namespace Tessaly::Brackwell::Legacy
