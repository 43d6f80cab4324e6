/*
 * Lends out scene objects and takes them back, using an ObjectPool of Ref handles that EnsurePool
 * builds on first need. m_taken records what callers hold: Take adds an entry and Return removes
 * it. Both call DropDead first, because objects can be destroyed elsewhere while either list still
 * refers to them.
 */
#include "engine/fx/SceneObjectPool.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void SceneObjectPool::Reflect(TypeBuilder<SceneObjectPool>& t) {
    t.Field("m_DefaultCapacity", &SceneObjectPool::m_DefaultCapacity)
        .Field("m_MaxSize", &SceneObjectPool::m_MaxSize)
        .Field("m_CollectionCheck", &SceneObjectPool::m_CollectionCheck)
        .Field("m_Prewarm", &SceneObjectPool::m_Prewarm);
}

SceneObjectPool::SceneObjectPool() = default;
SceneObjectPool::~SceneObjectPool() = default;

void SceneObjectPool::SetFactory(Factory factory) { m_factory = std::move(factory); }

// Capacity and maximum size are read only when the pool is built, so later changes to them have no
// effect. The factory is looked up at each creation.
void SceneObjectPool::EnsurePool() {
    if (m_pool) return;
    auto create = [this]() -> Ref<SceneObject> {
        SceneObject* made = m_factory ? m_factory(GetWorld(), GetObject()) : nullptr;
        if (made == nullptr) {
            log::Error("SceneObjectPool on '{}': no factory, or it made nothing; an empty object stands in", GetObject().Path());
            made = &GetWorld().CreateObject(GetObject().Name() + " item", &GetObject());
        }
        made->GetOrAddComponent<PooledObject>()->SetPool(this);
        return Ref<SceneObject>(made);
    };
    auto onTake = [](Ref<SceneObject>& o) {
        if (SceneObject* object = o.Get()) object->SetActive(true);
    };
    auto onReturn = [this](Ref<SceneObject>& o) {
        SceneObject* object = o.Get();
        if (object == nullptr) return;
        object->SetActive(false);
        // The holder may have moved the object elsewhere; under the pool's object it is destroyed
        // along with it.
        if (object->Parent() != &GetObject()) object->SetParent(&GetObject(), false);
    };
    auto onDestroy = [this](Ref<SceneObject>& o) {
        if (SceneObject* object = o.Get()) GetWorld().Destroy(*object);
    };
    // Clamping comes before the casts, as a negative int would turn into a huge size.
    m_pool = std::make_unique<ObjectPool<Ref<SceneObject>>>(
        create, onTake, onReturn, onDestroy, m_CollectionCheck, static_cast<std::size_t>(std::max(0, m_DefaultCapacity)),
        static_cast<std::size_t>(std::max(1, m_MaxSize)));
    // Prewarm calls EnsurePool again, which returns at once only because m_pool is already set.
    // Moving this above the assignment would recurse without end.
    if (m_Prewarm > 0) Prewarm(m_Prewarm);
}

void SceneObjectPool::DropDead() {
    if (!m_pool) return;
    // Without this, Take could hand out a handle whose object is gone.
    m_pool->RemoveFreeIf([](const Ref<SceneObject>& o) { return !o; });
    for (auto it = m_taken.begin(); it != m_taken.end();) {
        if (!*it) {
            m_pool->Forget();
            it = m_taken.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneObjectPool::Prewarm(int count) {
    EnsurePool();
    std::vector<Ref<SceneObject>> made;
    // All are taken before any is returned; returning each at once would let the same object be
    // reused for the next. These takes bypass m_taken because they never reach a caller.
    for (int i = 0; i < count; ++i) made.push_back(m_pool->Take());
    for (auto& o : made) m_pool->Return(o);
}

SceneObject* SceneObjectPool::Take() {
    EnsurePool();
    DropDead();
    Ref<SceneObject> item = m_pool->Take();
    m_taken.push_back(item);
    return item.Get();
}

SceneObject* SceneObjectPool::Take(const Vec3& position, const Quat& rotation) {
    SceneObject* o = Take();
    if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
    return o;
}

bool SceneObjectPool::Return(SceneObject& object) {
    EnsurePool();
    DropDead();
    // Membership in m_taken decides, so a second return or a foreign object is refused even with
    // m_CollectionCheck off. Here the flag controls just the warning.
    auto it = std::find_if(m_taken.begin(), m_taken.end(), [&object](const Ref<SceneObject>& r) { return r.Get() == &object; });
    if (it == m_taken.end()) {
        if (m_CollectionCheck) {
            log::Warning("SceneObjectPool on '{}': refused '{}', which is {}", GetObject().Path(), object.Path(),
                         object.GetComponent<PooledObject>() && object.GetComponent<PooledObject>()->Pool() == this
                             ? "already in the pool"
                             : "not from this pool");
        }
        return false;
    }
    m_taken.erase(it);
    return m_pool->Return(Ref<SceneObject>(&object));
}

void SceneObjectPool::Clear() {
    // m_taken is left alone, so objects still out can be returned afterwards.
    if (m_pool) m_pool->Clear();
}

std::size_t SceneObjectPool::CountAll() const { return m_pool ? m_pool->CountAll() : 0; }
std::size_t SceneObjectPool::CountActive() const { return m_pool ? m_pool->CountActive() : 0; }
std::size_t SceneObjectPool::CountInactive() const { return m_pool ? m_pool->CountInactive() : 0; }

void SceneObjectPool::OnDestroy() {
    // Free objects are children of this object and go with it; nothing to call back into.
    if (m_pool) m_pool->Abandon();
    m_pool.reset();
    m_taken.clear();
}

bool PooledObject::ReturnToPool() {
    if (SceneObjectPool* pool = m_pool.Get()) return pool->Return(GetObject());
    GetWorld().Destroy(GetObject());
    return false;
}

}  // namespace engine
