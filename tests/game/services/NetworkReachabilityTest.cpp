// The reachability watcher polls on unscaled time, so it keeps watching while the game is paused.
#include "engine/testing/Harness.h"
#include "game/services/NetworkReachability.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkReachabilityWatch, APausedGameStillPollsAndAConnectedDeviceReadsReachable) {
    engine::testing::Harness h;
    auto* watch = h.GetWorld().CreateObject("Network").AddComponent<Dorvane::Utilities::NetworkReachability>();
    h.GetTime().SetTimeScale(0.0f);
    h.StepSeconds(1.9);
    EXPECT_FALSE(watch->IsReachable()) << "the first poll is after two seconds";
    h.StepSeconds(0.2);
    EXPECT_TRUE(watch->IsReachable());
}

}  // namespace
