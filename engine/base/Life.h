#pragma once
// Liveness tokens: an object owns a Lifetime; anyone may keep a LifeWatch, which reads as dead once
// the object is destroyed. Handles, tweens, routines and event slots bound to an object use these so
// that nothing calls into a destroyed object.
#include <memory>

namespace engine {

namespace detail {
struct LifeState {
    bool alive = true;
};
}  // namespace detail

class LifeWatch {
public:
    LifeWatch() = default;
    explicit LifeWatch(std::shared_ptr<const detail::LifeState> state) : m_state(std::move(state)) {}
    bool Alive() const { return m_state && m_state->alive; }
    bool Bound() const { return m_state != nullptr; }
    // True when both watch the same object (or both watch nothing).
    bool SameAs(const LifeWatch& other) const { return m_state == other.m_state; }
    const void* Key() const { return m_state.get(); }

private:
    std::shared_ptr<const detail::LifeState> m_state;
};

class Lifetime {
public:
    Lifetime() : m_state(std::make_shared<detail::LifeState>()) {}
    ~Lifetime() { m_state->alive = false; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool Alive() const { return m_state->alive; }
    // Marks the object dead ahead of its memory being freed (destroy requested and run).
    void End() { m_state->alive = false; }
    LifeWatch Watch() const { return LifeWatch(m_state); }

private:
    std::shared_ptr<detail::LifeState> m_state;
};

}  // namespace engine
