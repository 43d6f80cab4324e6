/*
 * Checks a console of named debug options grouped by category. An option is registered with
 * callbacks that read, write or run something, so the value itself stays in the caller's variable
 * and the console only reaches it by name. Setters and Invoke return whether the request was
 * accepted, and tests compare that with the variable, the change events and the log.
 */
#include "engine/base/Log.h"
#include "engine/device/DebugConsole.h"

#include <gtest/gtest.h>

namespace engine::device {
namespace {

TEST(DebugConsole, GroupsOptionsByCategoryInTheOrderAdded) {
    DebugConsole console;
    console.AddAction("Levels", "LoadNextLevel", [] {});
    console.AddToggle("Display", "ShowFPS", [] { return false; }, [](bool) {});
    console.AddInt("Levels", "LevelNumber", [] { return 1; }, [](int) {});
    // A category takes its place when first used; adding to "Levels" again does not move it behind
    // "Display".
    EXPECT_EQ(console.Categories(), (std::vector<std::string>{"Levels", "Display"}));
    const auto levels = console.OptionsIn("Levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]->name, "LevelNumber");
    EXPECT_EQ(levels[1]->kind, DebugOptionKind::Int);
}

TEST(DebugConsole, ValuesSetThroughTheConsoleAreClampedAndAnnounced) {
    DebugConsole console;
    int level = 1;
    float speed = 1.0f;
    console.AddInt("Levels", "LevelNumber", [&] { return level; }, [&](int v) { level = v; }, 1, 50);
    console.AddFloat("Player", "Speed", [&] { return speed; }, [&](float v) { speed = v; }, 0.0f, 2.0f);
    std::vector<std::string> changed;
    Subscription sub = console.OnPropertyChanged.Subscribe([&](const std::string& name) { changed.push_back(name); });

    // Out of range is not a refusal: -3 is raised to the minimum of 1 and the call succeeds. The
    // level was 1 already, yet the change is still announced.
    EXPECT_TRUE(console.SetInt("LevelNumber", -3));
    EXPECT_EQ(console.GetInt("LevelNumber"), 1);
    EXPECT_TRUE(console.SetFloat("Speed", 5.0f));
    EXPECT_FLOAT_EQ(speed, 2.0f);
    // NaN cannot be clamped into a range, so it is refused, the old value stays and no change is
    // announced.
    EXPECT_FALSE(console.SetFloat("Speed", std::nanf("")));
    EXPECT_FLOAT_EQ(speed, 2.0f);
    // Announces a change by hand, without going through a setter; it is the third entry in the
    // list below.
    console.NotifyPropertyChanged("LevelNumber");
    EXPECT_EQ(changed, (std::vector<std::string>{"LevelNumber", "Speed", "LevelNumber"}));
}

TEST(DebugConsole, WrongNamesAndKindsAreRefusedWithAWarning) {
    DebugConsole console;
    int runs = 0;
    console.AddAction("Ads", "ShowRewarded", [&] { ++runs; });
    LogCapture capture;
    EXPECT_FALSE(console.Invoke("ShowRewardedAd"));
    // The option exists but has another kind. The final count of 1 shows that neither refused call
    // ran the action.
    EXPECT_FALSE(console.SetBool("ShowRewarded", true));
    EXPECT_TRUE(capture.Contains("ShowRewardedAd", LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("is a button, not a toggle", LogLevel::Warning));
    EXPECT_TRUE(console.Invoke("ShowRewarded"));
    EXPECT_EQ(runs, 1);
}

TEST(DebugConsole, AnActionMayRemoveItselfWhileRunning) {
    DebugConsole console;
    bool ran = false;
    console.AddAction("Once", "SelfDestruct", [&] {
        // Removes the option whose callback is running, then still writes through a captured
        // reference. The console must keep the callable alive until it returns.
        console.RemoveCategory("Once");
        ran = true;
    });
    EXPECT_TRUE(console.Invoke("SelfDestruct"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(console.Find("SelfDestruct"), nullptr);
}

TEST(DebugConsole, KeepsOnlyTheNewestInfoLines) {
    DebugConsole console;
    for (std::size_t i = 0; i < DebugConsole::kMaxInfoLines + 5; ++i) console.AddInfo("line " + std::to_string(i));
    ASSERT_EQ(console.InfoLines().size(), DebugConsole::kMaxInfoLines);
    EXPECT_EQ(console.InfoLines().front(), "line 5");
}

}  // namespace
}  // namespace engine::device
