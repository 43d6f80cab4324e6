#pragma once
// A subscriber's set of listeners that holds at most one live subscription per event: a second Listen to
// an event it already listens to is refused. Set-ups that can run more than once (a handler attached on
// every room reached, a start after a re-enable) then still run their handler once per raise.
#include "engine/events/Event.h"

#include <utility>
#include <vector>

namespace engine {

class UniqueListeners {
public:
    // False (nothing subscribed) when this set already listens to `event`.
    template <typename... A, typename F>
    bool Listen(EventSink<A...>& event, F&& handler) {
        if (IsListening(event)) return false;
        m_entries.push_back({static_cast<const void*>(&event), event.Subscribe(std::forward<F>(handler))});
        return true;
    }
    template <typename... A>
    bool IsListening(const EventSink<A...>& event) const {
        for (const Entry& entry : m_entries)
            if (entry.event == &event && entry.subscription.Active()) return true;
        return false;
    }
    template <typename... A>
    void Stop(const EventSink<A...>& event) {
        std::erase_if(m_entries, [&](const Entry& entry) { return entry.event == &event; });
    }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        const void* event;
        Subscription subscription;
    };
    std::vector<Entry> m_entries;
};

}  // namespace engine
