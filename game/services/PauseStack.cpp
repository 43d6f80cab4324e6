/*
 * Keeps one stack of time scales for the whole game, so each Push needs exactly one matching Pop.
 */
#include "game/services/PauseStack.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Dorvane {

namespace {
std::vector<float>& Saved() {
    static std::vector<float> saved;
    return saved;
}
const engine::StaticResetRegistration kReset{"Dorvane::PauseStack", [] { Saved().clear(); }};
}  // namespace

void PauseStack::Push() {
    engine::Time& time = engine::GameTime();
    // From slow motion at 0.5, two pushes save 0.5 and then 0; two pops set 0 and then 0.5.
    Saved().push_back(time.TimeScale());
    time.SetTimeScale(0.0f);
}

void PauseStack::Pop() {
    if (Saved().empty()) return;
    const float scale = Saved().back();
    Saved().pop_back();
    engine::GameTime().SetTimeScale(scale);
}

int PauseStack::Depth() { return static_cast<int>(Saved().size()); }

}  // namespace Dorvane
