// How an attempt that ends without a result is reported: a restart from the pause panel says so at once,
// the home button says nothing (the next start of the same level reports the quit), a skip reports the
// room it left, and a revive after a failure counts rooms from 0.
#include "FlowTestSupport.h"

#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"
#include "game/flow/LevelManager.h"
#include "game/services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Dorvane::LevelManager;
using Dorvane::Analytics::AnalyticsController;
using Dorvane::Data::WeaponClass;
using flow_test::GameRun;

std::vector<std::string> LevelTexts(GameRun& run) {
    std::vector<std::string> out;
    for (const auto& event : run.H().Services().designAnalytics->DesignEvents()) {
        const std::string& id = event.eventId;
        for (const char* prefix : {"QuitRestarted:", "UnfinishedRestarted:", "LevelSkipped:", "LevelRevived:", "LevelCompleted:"})
            if (id.rfind(prefix, 0) == 0) out.push_back(id + (event.value ? "=" + std::to_string(static_cast<int>(*event.value)) : ""));
    }
    return out;
}

struct Case {
    const char* name;
    std::function<void(LevelManager&, AnalyticsController&)> leave;  // how the attempt at level 2 ends
    int nextLevel;                                                   // the level started afterwards
    std::vector<std::string> texts;
};

TEST(AbandonedLevelAnalytics, EachWayOutOfAnAttemptIsReportedOnceWithItsRoom) {
    const Case cases[] = {
        {"restart from the pause panel", [](LevelManager&, AnalyticsController& a) { a.ReplayingUnfinishedLevel(); }, 2,
         {"UnfinishedRestarted:Level_2:Room_2"}},
        {"home button", [](LevelManager&, AnalyticsController&) {}, 2, {"QuitRestarted:Level_2:Room_2"}},
        {"home button, then another level", [](LevelManager& l, AnalyticsController&) { l.SetLevelNumber(3); }, 3, {}},
        {"skip", [](LevelManager& l, AnalyticsController&) { l.SkipLevelWithAnalytics(WeaponClass::Pistol); }, 3,
         {"LevelSkipped:Level_2:Room_2", "LevelCompleted:Level_2:Pistol=0"}},
        {"failure and revive",
         [](LevelManager& l, AnalyticsController& a) {
             l.LevelFailed(AnalyticsController::FailedType::PlayerDied, WeaponClass::Pistol);
             a.LevelRevived();
             l.SetLevelNumber(2);
         },
         2, {"LevelRevived:Level_2:Room_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        ASSERT_TRUE(run.BootToMenu());
        LevelManager& levels = *LevelManager::Instance;
        AnalyticsController& analytics = *AnalyticsController::Instance;
        levels.SetLevelNumber(2);
        levels.LevelStarted(WeaponClass::Pistol);
        levels.RoomStarted();
        levels.RoomStarted();
        run.H().Services().designAnalytics->Clear();
        c.leave(levels, analytics);
        if (levels.CurrentLevelNumber() != c.nextLevel) levels.SetLevelNumber(c.nextLevel);
        levels.LevelStarted(WeaponClass::Pistol);
        EXPECT_EQ(LevelTexts(run), c.texts);
        EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(AnalyticsController::LAST_PLAYED_LEVEL_NUMBER), c.nextLevel)
            << "the new attempt is the one remembered";
    }
}

}  // namespace
