#pragma once
// The game's one owner of slow motion. A request drops the time scale at once, holds it and eases it back
// on unscaled time; the physics step follows the time scale. The first request wins: later ones are
// ignored until it has ended or ResetActive cancelled it. Every scene load and every new mission resets.
//
// The ease back survives Tweens::KillAll (screens stop every tween), so a kill-all can never leave time
// slowed with later requests refused.
#include "engine/tween/Tween.h"

namespace Dorvane::Utilities {

class SlowTimeController {
public:
    SlowTimeController() = delete;

    static constexpr float PHYSICS_TIME = 0.02f;
    static constexpr float kMinimumPhysicsTime = 0.005f;

    static bool IsActive;

    // Seconds of unscaled time: hold `timeScale` for `duration`, then ease to `toTime` over `outDuration`.
    static void SlowTime(float timeScale, float toTime, float duration, float outDuration);
    // Cancels any slow motion: time scale 1 at once, and the next request is accepted.
    static void ResetActive();
    static void FreezeFrame();
    static void UpdateTimeScale(float timeScaleValue);
    static void SetPhysicsTimeChangeStatus(bool value) { _ChangePhysicsTime = value; }
    static void ResetPhysicsTime();

private:
    static bool _ChangePhysicsTime;
    static engine::Tween _tweener;
};

}  // namespace Dorvane::Utilities
