// The shipped tutorial scene with the real player: the mission starts through the tutorial entry, the
// first three targets of the range rise after the delay, the panel counts them and says to hold fire,
// and three targets down complete the mission with the flag stored.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/flow/LevelController.h"
#include "game/flow/setpieces/TutorialLevel.h"
#include "game/player/kit/TargetScript.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::LevelController;
using Dorvane::Tutorial_Level_Scripts::TutorialLevel;
using Dorvane::Tutorial_Level_Scripts::TutorialUI;
using Tessaly::Brackwell::Legacy::TargetScript;

TEST(TutorialScene, RaisesThreeTargetsCountsThemAndCompletesTheMission) {
    Dorvane::RegisterGameTypes();
    engine::testing::Harness h;
    h.LoadScene("Tutorial");
    ASSERT_TRUE(h.RunUntil([] { return TutorialLevel::Instance() && TutorialLevel::Instance()->AreTargetsUp(); }, 240));
    TutorialLevel& level = *TutorialLevel::Instance();
    ASSERT_NE(LevelController::Instance(), nullptr);
    EXPECT_TRUE(LevelController::Instance()->IsMissionStarted());
    ASSERT_NE(TutorialUI::Instance(), nullptr);
    EXPECT_EQ(TutorialUI::Instance()->TargetCount(), 3);
    ASSERT_TRUE(TutorialUI::Instance()->m_HoldToAimText.Get());
    EXPECT_TRUE(TutorialUI::Instance()->m_HoldToAimText->ActiveSelf());
    EXPECT_FALSE(TutorialUI::Instance()->m_ReleaseToShoot->ActiveSelf());

    int raised = 0;
    for (TargetScript* target : h.GetWorld().FindObjectsOfType<TargetScript>()) raised += target->IsRaised() ? 1 : 0;
    EXPECT_EQ(raised, 3);
    for (auto& target : level.m_Targets) level.TargetDown(*target.Get());
    EXPECT_TRUE(level.IsCompleted());
    EXPECT_TRUE(LevelController::Instance()->IsMissionComplete());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialLevel::kTutorialCompletedKey, 0), 1);
    for (auto* marker : {TutorialUI::Instance()->m_TargetImageList[0].Get(), TutorialUI::Instance()->m_TargetImageList[2].Get()})
        EXPECT_TRUE(marker->ActiveSelf());
}

}  // namespace
