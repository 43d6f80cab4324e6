/*
 * Steers the world's time scale from direct calls and input actions. Requests pass through Apply,
 * which writes the scale to the world's clock, while current remembers the running scale and
 * paused tells Toggle which way to go.
 */
#include "game/player/kit/TimeHandler.h"

#include "engine/base/Math.h"
#include "engine/core/World.h"

namespace Tessaly::Brackwell {

void TimeHandler::Reflect(engine::TypeBuilder<TimeHandler>& t) {
    t.Field("increment", &TimeHandler::increment).Field("paused", &TimeHandler::paused).Field("current", &TimeHandler::current);
}

void TimeHandler::Apply(float scale) { GetWorld().GetTime().SetTimeScale(scale); }

void TimeHandler::Scale() { Apply(current); }

void TimeHandler::Change(float value) {
    current = value;
    Apply(value);
}

void TimeHandler::Increase(float value) {
    // Clamping the sum stops repeated steps from running past the ends: 0.95 + 0.1 gives 1, not
    // 1.05.
    current = engine::math::Clamp01(current + value);
    Apply(current);
}

void TimeHandler::Pause() {
    // current is left alone so that Unpause can restore it: paused at 0.4, the world resumes at
    // 0.4.
    paused = true;
    Apply(0.0f);
}

void TimeHandler::Unpause() {
    paused = false;
    Apply(current);
}

void TimeHandler::Toggle() {
    if (paused) Unpause();
    else Pause();
}

void TimeHandler::OnIncrease(const engine::InputActionContext& context) {
    if (context.Performed()) Increase(increment);
}

void TimeHandler::OnDecrease(const engine::InputActionContext& context) {
    if (context.Performed()) Increase(-increment);
}

void TimeHandler::OnToggle(const engine::InputActionContext& context) {
    if (context.Performed()) Toggle();
}

}  // namespace Tessaly::Brackwell
