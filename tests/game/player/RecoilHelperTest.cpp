// Recoil builds one unit per shot and recovers faster the longer the trigger rests.
#include "game/player/kit/RecoilHelper.h"

#include <gtest/gtest.h>

namespace {

using Tessaly::Brackwell::RecoilHelper;

TEST(RecoilHelper, ShotsBuildUnitsThatRecoverAtAGrowingRateNeverBelowZero) {
    RecoilHelper recoil;
    recoil.RecoilControl = 2.0f;
    recoil.RecoilRecoveryRate = 1.0f;
    recoil.RecoveryRateGrowthFactor = 4.0f;
    recoil.RecoveryRateMaxGrowth = 3.0f;
    for (int shot = 0; shot < 10; ++shot) recoil.ShotFired();
    EXPECT_FLOAT_EQ(recoil.GetRecoilFactor(), 10.0f);
    EXPECT_FLOAT_EQ(recoil.GetCurrentRecoilFactor(), 5.0f) << "divided by the recoil control";

    // Each frame recovers at the rate grown before it; the growth is capped.
    const float expected[] = {9.9f, 9.8f, 9.66f, 9.48f, 9.26f};
    for (float value : expected) {
        recoil.Recover(0.1f);
        EXPECT_NEAR(recoil.GetRecoilFactor(), value, 1e-4f);
    }
    for (int frame = 0; frame < 100; ++frame) recoil.Recover(0.1f);
    EXPECT_FLOAT_EQ(recoil.GetRecoilFactor(), 0.0f);

    recoil.ShotFired();
    recoil.Recover(0.1f);
    EXPECT_NEAR(recoil.GetRecoilFactor(), 0.9f, 1e-4f) << "a shot sets the recovery back to its base rate";
    recoil.Reset();
    EXPECT_FLOAT_EQ(recoil.GetRecoilFactor(), 0.0f);
    recoil.Recover(0.1f);
    EXPECT_FLOAT_EQ(recoil.GetRecoilFactor(), 0.0f);
}

}  // namespace
