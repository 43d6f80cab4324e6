#pragma once
// SceneObjectPool: a pool of scene objects made by a factory (typically instantiating a template under
// the pool's object). A taken object is activated (and placed, with the posed Take); a returned one is
// deactivated and put back under the pool's object. Each pooled object carries a PooledObject that can
// send it back (impact effects return themselves after their timer). Free objects die with the pool;
// objects destroyed while taken are simply forgotten.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ObjectPool.h"

#include <functional>
#include <memory>

namespace engine {

class SceneObjectPool : public Component {
    DORVANE_OBJECT(SceneObjectPool, Component)

public:
    int m_DefaultCapacity = 10;
    int m_MaxSize = 10000;
    bool m_CollectionCheck = true;
    int m_Prewarm = 0;  // objects made at the first Take, or by Prewarm()

    static void Reflect(TypeBuilder<SceneObjectPool>& t);

    SceneObjectPool();
    ~SceneObjectPool() override;

    // Makes one new object; `parent` is the pool's object. Set before the first Take.
    using Factory = std::function<SceneObject*(World& world, SceneObject& parent)>;
    void SetFactory(Factory factory);

    SceneObject* Take();
    SceneObject* Take(const Vec3& position, const Quat& rotation);
    // False when refused (already free, not from this pool, or destroyed) or dropped (pool full).
    bool Return(SceneObject& object);
    void Prewarm(int count);
    void Clear();

    std::size_t CountAll() const;
    std::size_t CountActive() const;
    std::size_t CountInactive() const;

    void OnDestroy() override;

private:
    void EnsurePool();
    void DropDead();

    Factory m_factory;
    std::unique_ptr<ObjectPool<Ref<SceneObject>>> m_pool;
    std::vector<Ref<SceneObject>> m_taken;
};

// On each object of a SceneObjectPool: the way back to it.
class PooledObject : public Component {
    DORVANE_OBJECT(PooledObject, Component)

public:
    SceneObjectPool* Pool() const { return m_pool.Get(); }
    void SetPool(SceneObjectPool* pool) { m_pool.Reset(pool); }
    // Back to the pool; without a live pool the object is destroyed instead.
    bool ReturnToPool();

private:
    Ref<SceneObjectPool> m_pool;
};

}  // namespace engine
