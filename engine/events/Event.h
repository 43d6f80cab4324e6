#pragma once
// Typed multicast events. Only the owner raises: an event is declared `Event<Owner, Args...>` and its Raise
// is private to Owner; everyone else sees the subscribing side, `EventSink<Args...>` (an interface hands
// out its implementer's event as a sink). Subscribers hold a Subscription, which unsubscribes when it is
// reset or destroyed, so a destroyed subscriber can never be called. A raise works on the handlers present
// when it starts: handlers added during a raise wait for the next one, handlers removed during a raise are
// skipped. The same handler may be subscribed more than once. A raise allocates nothing: handlers live in
// a deque, whose elements stay put while subscriptions made during the raise are appended.
#include "engine/base/Life.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id) : m_state(std::move(state)), m_id(id) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : m_state(std::move(other.m_state)), m_id(other.m_id) { other.m_id = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_state = std::move(other.m_state);
            m_id = other.m_id;
            other.m_id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (m_id != 0) {
            if (auto state = m_state.lock()) state->Remove(m_id);
        }
        m_state.reset();
        m_id = 0;
    }
    bool Active() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    std::uint64_t m_id = 0;
};

// A bag of subscriptions that all end together (a component's listeners).
class SubscriptionSet {
public:
    void Add(Subscription s) { m_items.push_back(std::move(s)); }
    SubscriptionSet& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { m_items.clear(); }
    std::size_t Size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

template <typename... Args>
class EventSink {
public:
    using Handler = std::function<void(Args...)>;

    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // Subscribes until the returned token is reset or destroyed.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        State& s = EnsureState();
        std::uint64_t id = s.nextId++;
        s.slots.push_back({std::move(handler), id, LifeWatch(), false});
        return Subscription(m_state, id);
    }

    // Subscribes for as long as `owner` lives; no token to keep. The slot is dropped once the owner dies.
    void SubscribeWhile(const LifeWatch& owner, Handler handler) {
        State& s = EnsureState();
        s.slots.push_back({std::move(handler), s.nextId++, owner, true});
    }

    std::size_t Count() const {
        if (!m_state) return 0;
        std::size_t n = 0;
        for (const Slot& slot : m_state->slots)
            if (slot.id != 0 && (!slot.bound || slot.owner.Alive())) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

protected:
    EventSink() = default;
    ~EventSink() = default;
    EventSink(EventSink&&) noexcept = default;
    EventSink& operator=(EventSink&&) noexcept = default;

    void RaiseToAll(Args... args) const {
        if (!m_state) return;
        std::shared_ptr<State> keep = m_state;  // a handler may destroy the event's owner
        State& s = *keep;
        const std::size_t count = s.slots.size();
        ++s.raising;
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = s.slots[i];  // stays in place: the deque only grows at the back while raising
            if (slot.id == 0) continue;
            if (slot.bound && !slot.owner.Alive()) {
                slot.id = 0;
                s.dirty = true;
                continue;
            }
            slot.handler(args...);
        }
        if (--s.raising == 0 && s.dirty) s.Compact();
    }

    void ClearAll() {
        if (!m_state) return;
        for (Slot& slot : m_state->slots) slot.id = 0;
        m_state->dirty = true;
        if (m_state->raising == 0) m_state->Compact();
    }

private:
    struct Slot {
        Handler handler;
        std::uint64_t id;
        LifeWatch owner;
        bool bound;
    };
    struct State final : detail::EventStateBase {
        std::deque<Slot> slots;  // compacted only when no raise runs
        std::uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;
        void Remove(std::uint64_t id) override {
            for (Slot& slot : slots) {
                if (slot.id == id) {
                    slot.id = 0;
                    dirty = true;
                    break;
                }
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& slot) { return slot.id == 0; });
            dirty = false;
        }
    };

    State& EnsureState() {
        if (!m_state) m_state = std::make_shared<State>();
        return *m_state;
    }

    std::shared_ptr<State> m_state;
};

// A test standing in for an owner raises through this peer (tests/support/EventTestAccess.h defines it;
// the game never does).
struct EventTestAccess;

// The owner's side: Raise and Clear are Owner's alone.
template <typename Owner, typename... Args>
class Event final : public EventSink<Args...> {
public:
    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

private:
    friend Owner;
    friend struct EventTestAccess;

    void Raise(Args... args) const { this->RaiseToAll(args...); }
    void Clear() { this->ClearAll(); }
};

}  // namespace engine
