#pragma once
// ObjectPool<T>: keeps released objects for reuse instead of destroying them.
//
//   Take()        reuses a free object (or creates one) and runs onTake on it;
//   Return(item)  runs onReturn and keeps it, or, when `maxSize` free objects are already kept, runs
//                 onDestroy instead. With the collection check on, returning an object that is already
//                 in the pool is refused with a warning (it would be handed out twice later).
//   Clear()       runs onDestroy on every free object.
// `defaultCapacity` is the storage reserved up front. T is usually a pointer or handle; it must be
// equality-comparable for the collection check.
#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class ObjectPool {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Create create, Action onTake = {}, Action onReturn = {}, Action onDestroy = {},
                        bool collectionCheck = true, std::size_t defaultCapacity = 10, std::size_t maxSize = 10000)
        : m_create(std::move(create)), m_onTake(std::move(onTake)), m_onReturn(std::move(onReturn)),
          m_onDestroy(std::move(onDestroy)), m_collectionCheck(collectionCheck), m_maxSize(std::max<std::size_t>(maxSize, 1)) {
        m_free.reserve(std::min(defaultCapacity, m_maxSize));
    }
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Take() {
        T item = [this] {
            if (m_free.empty()) {
                ++m_countAll;
                return m_create();
            }
            T last = std::move(m_free.back());
            m_free.pop_back();
            return last;
        }();
        if (m_onTake) m_onTake(item);
        return item;
    }

    // False when refused (already in the pool) or dropped because the pool is full.
    bool Return(T item) {
        if (m_collectionCheck && std::find(m_free.begin(), m_free.end(), item) != m_free.end()) {
            log::Warning("ObjectPool: refused an object returned twice (it is already in the pool)");
            return false;
        }
        if (m_onReturn) m_onReturn(item);
        if (m_free.size() >= m_maxSize) {
            if (m_onDestroy) m_onDestroy(item);
            if (m_countAll > 0) --m_countAll;
            return false;
        }
        m_free.push_back(std::move(item));
        return true;
    }

    // Forgets an object handed out that will never come back (destroyed elsewhere).
    void Forget() {
        if (m_countAll > m_free.size()) --m_countAll;
    }

    void Clear() {
        std::vector<T> free = std::move(m_free);
        m_free.clear();
        for (T& item : free)
            if (m_onDestroy) m_onDestroy(item);
        m_countAll -= std::min(m_countAll, free.size());
    }

    // Drops every free object without callbacks (their owner is being torn down anyway).
    void Abandon() {
        m_free.clear();
        m_countAll = 0;
    }

    std::size_t CountAll() const { return m_countAll; }
    std::size_t CountInactive() const { return m_free.size(); }
    std::size_t CountActive() const { return m_countAll - m_free.size(); }
    std::size_t MaxSize() const { return m_maxSize; }

    // The free objects, e.g. to skip ones destroyed while pooled.
    template <typename Pred>
    std::size_t RemoveFreeIf(Pred pred) {
        auto it = std::remove_if(m_free.begin(), m_free.end(), pred);
        std::size_t removed = static_cast<std::size_t>(m_free.end() - it);
        m_free.erase(it, m_free.end());
        m_countAll -= std::min(m_countAll, removed);
        return removed;
    }

private:
    Create m_create;
    Action m_onTake;
    Action m_onReturn;
    Action m_onDestroy;
    bool m_collectionCheck;
    std::size_t m_maxSize;
    std::size_t m_countAll = 0;
    std::vector<T> m_free;
};

}  // namespace engine
