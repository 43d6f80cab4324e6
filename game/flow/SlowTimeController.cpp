/*
 * Plays slow motion as a drop in time scale, a hold and an eased return, using one static flag and
 * one static tween. SlowTime claims the flag, and the tween's completion or ResetActive frees it.
 * Each change of scale goes through UpdateTimeScale, so the physics step moves with it while
 * _ChangePhysicsTime is set.
 */
#include "game/flow/SlowTimeController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Dorvane::Utilities {

bool SlowTimeController::IsActive = false;
bool SlowTimeController::_ChangePhysicsTime = true;
engine::Tween SlowTimeController::_tweener;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.SlowTimeController", [] {
                                                 SlowTimeController::IsActive = false;
                                                 SlowTimeController::SetPhysicsTimeChangeStatus(true);
                                             }};
}  // namespace

void SlowTimeController::SlowTime(float timeScale, float toTime, float duration, float outDuration) {
    if (IsActive) return;
    IsActive = true;
    _tweener.Kill();
    UpdateTimeScale(timeScale);
    // The delay is the hold: SlowTime(0.2, 1, 0.5, 0.3) stays at 0.2 for half a second, then eases
    // to 1 over 0.3 s. The flag clears only on completion, so requests are refused through both
    // phases.
    _tweener = engine::Tweens::To<float>([timeScale] { return timeScale; }, [](float value) { UpdateTimeScale(value); },
                                         toTime, outDuration)
                   .SetDelay(duration)
                   .SetEase(engine::Ease::OutSine)
                   .SetUpdate(true)
                   .SetKillAllExempt()
                   .OnComplete([] { IsActive = false; });
}

void SlowTimeController::ResetActive() {
    IsActive = false;
    _tweener.Kill();
    UpdateTimeScale(1.0f);
}

void SlowTimeController::FreezeFrame() {
    engine::World* world = engine::World::CurrentOrNull();
    // A scale already below 1, including a pause at 0, drops the freeze, which would otherwise end
    // by setting the scale to 1.
    if (world && world->GetTime().TimeScale() < 1.0f) return;
    SlowTime(0.05f, 1.0f, 0.05f, 0.0f);
}

void SlowTimeController::UpdateTimeScale(float timeScaleValue) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    world->GetTime().SetTimeScale(timeScaleValue);
    // Scale 0.5 gives a step of 0.01; below 0.25 the floor of 0.005 holds, so scale 0 never yields
    // a zero step.
    if (_ChangePhysicsTime) world->GetTime().SetFixedDeltaTime(std::max(kMinimumPhysicsTime, timeScaleValue * PHYSICS_TIME));
}

void SlowTimeController::ResetPhysicsTime() {
    if (engine::World* world = engine::World::CurrentOrNull()) world->GetTime().SetFixedDeltaTime(PHYSICS_TIME);
}

}  // namespace Dorvane::Utilities
