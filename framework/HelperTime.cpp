/*
 * Keeps the pause tween in one global handle: PauseTime creates and stores it, and UnPauseTime
 * kills it and restores normal speed.
 */
#include "framework/HelperTime.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace KorvaKit::Utilities::Helper {

namespace {
engine::Tween timeTweener;
const engine::StaticResetRegistration resetTimeTweener{"KorvaKit.Helper.PauseTime", [] { timeTweener = {}; }};
}  // namespace

engine::Tween PauseTime(float duration, std::function<void()> func) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return {};
    // Runs on unscaled time; on scaled time the tween would slow itself down as the scale neared
    // 0.
    timeTweener = engine::Tweens::To<float>([world] { return world->GetTime().TimeScale(); },
                                            [world](float scale) { world->GetTime().SetTimeScale(scale); }, 0.0f,
                                            duration)
                      .SetUpdate(true);
    if (func) timeTweener.OnComplete(std::move(func));
    return timeTweener;
}

void UnPauseTime() {
    // Killed before the scale is set, or a later update would overwrite the 1.
    timeTweener.Kill();
    timeTweener = {};
    if (engine::World* world = engine::World::CurrentOrNull()) world->GetTime().SetTimeScale(1.0f);
}

}  // namespace KorvaKit::Utilities::Helper
