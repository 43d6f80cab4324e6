#pragma once
// EnabledList: the enabled components of one kind, kept as they are enabled and disabled, so a system
// that visits them each frame pays for them and not for the size of the world. Entries are weak: one
// destroyed without its OnDisable reads as gone.
#include "engine/core/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class EnabledList {
public:
    void Add(T& component) {
        for (const Ref<T>& r : m_items)
            if (r.Get() == &component) return;
        m_items.emplace_back(&component);
    }
    void Remove(T& component) {
        std::erase_if(m_items, [&component](const Ref<T>& r) { return !r || r.Peek() == &component; });
    }
    template <typename F>
    void ForEach(F&& visit) const {
        for (const Ref<T>& r : m_items)
            if (T* t = r.Get()) visit(*t);
    }
    std::size_t Size() const { return m_items.size(); }

private:
    std::vector<Ref<T>> m_items;
};

}  // namespace engine
