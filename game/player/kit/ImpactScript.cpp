/*
 * Times an effect from each enable and then returns it to its pool, or destroys it if there is
 * none.
 */
#include "game/player/kit/ImpactScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/SceneObjectPool.h"

namespace Tessaly::Brackwell::Legacy {

void ImpactScript::OnEnable() {
    // A reused effect may still have a timer from its last showing, which would remove it too
    // early.
    StopAllRoutines();
    StartRoutine(DespawnAfter(despawnTimer));
}

engine::SceneObjectPool* ImpactScript::Pool() const {
    // An explicitly set pool wins even when it is null or gone; the effect is then destroyed.
    if (hasPool) return myPool.Get();
    const auto* pooled = GetObject().GetComponent<engine::PooledObject>();
    return pooled ? pooled->Pool() : nullptr;
}

engine::Routine ImpactScript::DespawnAfter(float seconds) {
    co_await engine::Seconds(seconds);
    if (engine::SceneObjectPool* pool = Pool()) pool->Return(GetObject());
    else GetWorld().Destroy(GetObject());
}

}  // namespace Tessaly::Brackwell::Legacy
