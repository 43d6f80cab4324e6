#pragma once
// Static state (singleton Instance pointers, caches, counters) registers how to reset itself here, so a
// test harness or a fresh engine can clear it all and nothing leaks from one run into the next.
#include <functional>
#include <string>

namespace engine {

// Registers `reset` under `name`; registering the same name again replaces it. Safe at static init.
void RegisterStaticReset(const std::string& name, std::function<void()> reset);
// Runs every registered reset, in registration order.
void ResetAllStatics();

// Helper for a static initialiser: `static const engine::StaticResetRegistration r{"X", [] { ... }};`
struct StaticResetRegistration {
    StaticResetRegistration(const std::string& name, std::function<void()> reset) {
        RegisterStaticReset(name, std::move(reset));
    }
};

}  // namespace engine
