#pragma once
// A component's delayed calls by name (Component::Invoke and friends): each is a linked delayed-call
// tween, so it dies with the component and never runs after it.
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::detail {

struct DelayedInvokes {
    struct Pending {
        std::string name;
        Tween call;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<std::string, std::function<void()>>> methods;

    // Forgets the calls that have run or were killed.
    void Prune() {
        std::erase_if(pending, [](const Pending& p) { return !p.call.IsActive(); });
    }
};

}  // namespace engine::detail
