#pragma once
// A pooled impact effect: once shown it goes back to its pool after its despawn timer (or is destroyed
// when it came from no pool).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/SceneObjectPool.h"

namespace Tessaly::Brackwell::Legacy {

class ImpactScript final : public engine::Component {
    DORVANE_OBJECT(ImpactScript, engine::Component)

public:
    float despawnTimer = 10.0f;

    static void Reflect(engine::TypeBuilder<ImpactScript>& t) { t.Field("despawnTimer", &ImpactScript::despawnTimer); }

    // The pool the effect returns to; by default the one that made it.
    void SetPool(engine::SceneObjectPool* pool) {
        myPool.Reset(pool);
        hasPool = true;
    }

    void OnEnable() override;

private:
    engine::Routine DespawnAfter(float seconds);
    engine::SceneObjectPool* Pool() const;

    engine::Ref<engine::SceneObjectPool> myPool;
    bool hasPool = false;
};

}  // namespace Tessaly::Brackwell::Legacy
