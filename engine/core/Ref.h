#pragma once
// Ref<T>: a weak handle to a scene object, component or data asset. It reads as empty once its target is
// destroyed, so "is it still there?" checks are always safe. In content a Ref field holds the id of an
// object in the same file (or of a data asset); components are found on the referenced object.
#include "engine/reflect/Object.h"

#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_target(other.Peek()), m_life(other.Watch()) {}

    void Reset(T* target = nullptr) {
        m_target = target;
        m_life = target ? static_cast<const Object*>(target)->Life() : LifeWatch();
    }

    T* Get() const { return m_life.Alive() ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return m_life.Alive(); }
    bool IsSet() const { return m_life.Bound(); }  // was given a target, alive or not

    // The raw pointer, alive or not; only for identity comparisons.
    T* Peek() const { return m_target; }
    const LifeWatch& Watch() const { return m_life; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_target = nullptr;
    LifeWatch m_life;
};

}  // namespace engine
