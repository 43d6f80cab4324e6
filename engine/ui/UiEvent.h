#pragma once
// The listener list of a widget (a button's click, a slider's value change). Listeners are added and
// removed by id or all at once; a listener may be bound to an owner's lifetime so it is never called
// after the owner dies. An invoke works on the listeners present when it starts.
#include "engine/base/Life.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), LifeWatch(), false); }
    // The listener is dropped once `owner` has died.
    ListenerId AddListener(const LifeWatch& owner, Listener listener) { return Add(std::move(listener), owner, true); }
    bool RemoveListener(ListenerId id) {
        for (Slot& slot : m_state->slots)
            if (slot.id == id && id != 0) {
                slot.id = 0;
                Compact();
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (Slot& slot : m_state->slots) slot.id = 0;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Slot& slot : m_state->slots)
            if (slot.id != 0 && (!slot.bound || slot.owner.Alive())) ++n;
        return n;
    }

    void Invoke(Args... args) const {
        std::shared_ptr<State> keep = m_state;  // a listener may destroy the widget that owns this list
        const std::size_t count = keep->slots.size();
        ++keep->invoking;
        for (std::size_t i = 0; i < count; ++i) {
            if (keep->slots[i].id == 0) continue;
            if (keep->slots[i].bound && !keep->slots[i].owner.Alive()) {
                keep->slots[i].id = 0;
                continue;
            }
            Listener listener = keep->slots[i].listener;
            listener(args...);
        }
        --keep->invoking;
        if (keep->invoking == 0) CompactState(*keep);
    }

private:
    struct Slot {
        Listener listener;
        ListenerId id;
        LifeWatch owner;
        bool bound;
    };
    struct State {
        std::vector<Slot> slots;
        ListenerId nextId = 1;
        int invoking = 0;
    };

    ListenerId Add(Listener listener, const LifeWatch& owner, bool bound) {
        ListenerId id = m_state->nextId++;
        m_state->slots.push_back({std::move(listener), id, owner, bound});
        return id;
    }
    void Compact() {
        if (m_state->invoking == 0) CompactState(*m_state);
    }
    static void CompactState(State& state) {
        std::erase_if(state.slots, [](const Slot& slot) { return slot.id == 0; });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
