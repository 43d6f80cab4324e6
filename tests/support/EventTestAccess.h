#pragma once
// Lets a test raise an event in its owner's place, where the owner's own path would drag in more than the
// test is about (a room reached without the player's walk into it).
#include "engine/events/Event.h"

#include <utility>

namespace engine {

struct EventTestAccess {
    template <typename Owner, typename... Args, typename... Values>
    static void Raise(const Event<Owner, Args...>& event, Values&&... values) {
        event.Raise(std::forward<Values>(values)...);
    }
};

}  // namespace engine
