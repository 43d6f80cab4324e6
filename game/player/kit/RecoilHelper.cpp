/*
 * Counts shots as units of recoil and drains them frame by frame, faster the longer no shot resets
 * the growth, while readers get the count divided by RecoilControl.
 */
#include "game/player/kit/RecoilHelper.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Tessaly::Brackwell {

void RecoilHelper::Reflect(engine::TypeBuilder<RecoilHelper>& t) {
    t.Field("RecoilControl", &RecoilHelper::RecoilControl)
        .Field("RecoilRecoveryRate", &RecoilHelper::RecoilRecoveryRate)
        .Field("RecoveryRateGrowthFactor", &RecoilHelper::RecoveryRateGrowthFactor)
        .Field("RecoveryRateMaxGrowth", &RecoilHelper::RecoveryRateMaxGrowth);
}

void RecoilHelper::ShotFired() {
    RecoilFactor += 1.0f;
    recoveryFactor = RecoilRecoveryRate;
    recoveryRateGrowth = 0.0f;
}

void RecoilHelper::Reset() {
    RecoilFactor = 0.0f;
    recoveryFactor = 0.0f;
    recoveryRateGrowth = 0.0f;
}

// A zero RecoilControl reads as no recoil instead of dividing by zero; 3 units with a control of 2
// read as 1.5.
float RecoilHelper::GetCurrentRecoilFactor() const { return RecoilControl != 0.0f ? RecoilFactor / RecoilControl : 0.0f; }

void RecoilHelper::Recover(float deltaTime) {
    RecoilFactor = std::max(RecoilFactor - recoveryFactor * deltaTime, 0.0f);
    // This frame recovers at the rate grown so far; the growth for the next frame comes after.
    recoveryFactor = RecoilRecoveryRate + recoveryRateGrowth;
    // The inner max keeps the upper bound at 0 or more, since std::clamp needs a low bound that is
    // not above the high one.
    recoveryRateGrowth = std::clamp(recoveryRateGrowth + RecoveryRateGrowthFactor * deltaTime, 0.0f, std::max(RecoveryRateMaxGrowth, 0.0f));
}

void RecoilHelper::Update() { Recover(GetWorld().GetTime().DeltaTime()); }

}  // namespace Tessaly::Brackwell
