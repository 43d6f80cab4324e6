/*
 * Supplies bullets from one template and takes them back for reuse. The four callbacks given to
 * the object pool create, activate, deactivate and destroy items. Each new bullet is given this
 * pool as its return address, so its own removal timer brings it back through ReturnProjectile.
 */
#include "game/player/kit/ProjectilePool.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tessaly::Brackwell::Legacy {

ProjectilePool::ProjectilePool(engine::World& owner, std::string projectileTemplate)
    : world(owner),
      key(std::move(projectileTemplate)),
      pool(
          [this]() -> engine::Ref<engine::SceneObject> {
              engine::SceneObject* object = engine::Assets(world).Instantiate(key);
              if (!object) return {};
              auto* projectile = object->GetComponent<Projectile>();
              if (!projectile) {
                  engine::log::Error("projectile template \"{}\" has no Projectile component", key);
                  // The instance already exists in the world at this point, so it is destroyed
                  // rather than left behind unowned.
                  world.Destroy(*object);
                  return {};
              }
              projectile->SetPool(this);
              made.emplace_back(projectile);
              return engine::Ref<engine::SceneObject>(object);
          },
          [](engine::Ref<engine::SceneObject>& item) {
              if (item) item->SetActive(true);
          },
          [](engine::Ref<engine::SceneObject>& item) {
              if (item) item->SetActive(false);
          },
          [this](engine::Ref<engine::SceneObject>& item) {
              if (engine::SceneObject* object = item.Get()) world.Destroy(*object);
          },
          true, kInitialCapacity, kMaxKept) {}

// Bullets can outlive the pool; clearing their pointer makes SmartDestroy destroy them instead of
// calling into freed memory.
ProjectilePool::~ProjectilePool() {
    for (const engine::Ref<Projectile>& projectile : made)
        if (projectile) projectile->SetPool(nullptr);
}

engine::SceneObject* ProjectilePool::Take() {
    engine::Ref<engine::SceneObject> item = pool.Take();
    // A pooled projectile destroyed with its scene is replaced by a new one.
    while (!item && pool.CountInactive() > 0) item = pool.Take();
    // Reached with no live item once the pool has run empty, so this call goes to the factory.
    // With two dead entries, the first Take and one pass of the loop discard them, and this one
    // makes a new bullet.
    if (!item) item = pool.Take();
    return item.Get();
}

void ProjectilePool::ReturnProjectile(engine::SceneObject& projectile) { pool.Return(engine::Ref<engine::SceneObject>(&projectile)); }

}  // namespace Tessaly::Brackwell::Legacy
