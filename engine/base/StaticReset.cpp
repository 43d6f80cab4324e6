/*
 * Keeps a list of named reset functions in registration order and runs them on request.
 */
#include "engine/base/StaticReset.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
// A function-local static is built on first call, so static initialisers elsewhere can register in
// any order.
std::vector<std::pair<std::string, std::function<void()>>>& Registry() {
    static std::vector<std::pair<std::string, std::function<void()>>> registry;
    return registry;
}
}  // namespace

void RegisterStaticReset(const std::string& name, std::function<void()> reset) {
    for (auto& entry : Registry()) {
        if (entry.first == name) {
            // Replacing in place keeps the entry's original position in the run order.
            entry.second = std::move(reset);
            return;
        }
    }
    Registry().emplace_back(name, std::move(reset));
}

void ResetAllStatics() {
    // A reset must not register a new name here, as growing the vector would invalidate this loop.
    for (auto& entry : Registry()) entry.second();
}

}  // namespace engine
