// The tutorial on a stepped clock: its start after the transition, the real-time delay of the first
// targets, the step reports for three targets, the play time rounded down, the stored flag, and the
// shoot-button hint of ordinary missions gated by its key and never outliving its scene.
#include "engine/core/World.h"
#include "engine/assets/AssetSystem.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/setpieces/TutorialLevel.h"
#include "game/player/kit/TargetScript.h"
#include "game/services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dorvane::LevelController;
using Dorvane::Tutorial_Level_Scripts::TutorialLevel;
using Tessaly::Brackwell::Legacy::TargetScript;

// Assembles a small tutorial world by hand and plays it on a stepped clock, so delays and play
// times can be checked to the frame. Build creates the analytics sink, the mission controller, the
// range and its targets, and has to run before a test touches the level. From then on a test moves
// time with the harness, reports hits through TargetDown, and reads the outcome from the level,
// the stored preferences and the recorded design events.
class TutorialRig : public ::testing::Test {
protected:
    TutorialRig() { Dorvane::RegisterGameTypes(); }

    // The number of targets and the number that counts are separate: Build(5, 3, 1.0f) registers
    // five but asks for three, which leaves targets[3] and targets[4] to show that no extra target
    // rises or is counted.
    void Build(int targetTotal, int counted, float spawnDelay) {
        engine::World& world = h.GetWorld();
        world.CreateObject("Analytics").AddComponent<Dorvane::Analytics::AnalyticsController>();
        controller = world.CreateObject("Mission").AddComponent<LevelController>();
        engine::SceneObject& range = world.CreateObject("Range");
        // The range stays inactive until its targets, count and delay are filled in. Activating it
        // earlier could start the level on default values.
        range.SetActive(false);
        level = range.AddComponent<TutorialLevel>();
        for (int i = 0; i < targetTotal; ++i) {
            auto* target = world.CreateObject("Target " + std::to_string(i + 1)).AddComponent<TargetScript>();
            level->m_Targets.emplace_back(target);
            this->targets.push_back(target);
        }
        level->m_TargetCount = counted;
        level->m_InitialSpawnDelay = spawnDelay;
        range.SetActive(true);
    }

    // Keeps the order of recording, which the step test compares. Matching with rfind at position
    // 0 accepts an id that begins with the prefix, not one that merely contains it. A value is cut
    // to a whole number, so 12.9 reads "=12", and an event without a value stays bare.
    std::vector<std::string> TutorialEvents() {
        std::vector<std::string> out;
        for (const auto& event : h.Services().designAnalytics->DesignEvents()) {
            if (event.eventId.rfind("Tutorial", 0) != 0) continue;
            out.push_back(event.eventId + (event.value ? "=" + std::to_string(static_cast<int>(*event.value)) : ""));
        }
        return out;
    }

    // Holds the world in which the objects below live. The raw pointers are not owned here, and
    // they are null, or the list empty, until Build has run.
    engine::testing::Harness h;
    LevelController* controller = nullptr;
    TutorialLevel* level = nullptr;
    std::vector<TargetScript*> targets;
};

TEST_F(TutorialRig, ThreeTargetsStepThroughTheTutorialAndStoreTheFlag) {
    Build(5, 3, 1.0f);
    h.GetTime().SetTimeScale(0.2f);  // slow motion must not stretch the first targets' delay
    h.Step();
    EXPECT_TRUE(level->IsStarted()) << "no transition: the mission starts in the first frame";
    EXPECT_TRUE(controller->IsMissionStarted());
    // 0.9 s falls short of the 1 s delay and the next 0.2 s crosses it. At a time scale of 0.2
    // those 1.1 s are just 0.22 s of game time, so a scaled delay would still be waiting.
    h.StepSeconds(0.9);
    EXPECT_FALSE(level->AreTargetsUp());
    EXPECT_FALSE(targets[0]->IsRaised());
    h.StepSeconds(0.2);
    ASSERT_TRUE(level->AreTargetsUp()) << "1 s of real time after the start";
    EXPECT_TRUE(targets[0]->IsRaised());
    EXPECT_TRUE(targets[1]->IsRaised());
    EXPECT_TRUE(targets[2]->IsRaised());
    EXPECT_FALSE(targets[3]->IsRaised()) << "exactly the first three";
    h.GetTime().SetTimeScale(1.0f);

    // The second target falls before the first, yet the expected events run Target_1, Target_2,
    // Target_3: a step's number follows how many targets are down, not which one fell.
    level->TargetDown(*targets[1]);
    level->TargetDown(*targets[0]);
    EXPECT_FALSE(level->IsCompleted());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialLevel::kTutorialCompletedKey, 0), 0);
    h.StepSeconds(11.0);  // 12.9 s of play in all
    level->TargetDown(*targets[2]);
    EXPECT_TRUE(level->IsCompleted());
    EXPECT_EQ(engine::PlayerPrefs::GetSavedInt(TutorialLevel::kTutorialCompletedKey, 0), 1) << "written to disk at once";
    EXPECT_TRUE(controller->IsMissionComplete());
    level->TargetDown(*targets[3]);  // a stray report after completion changes nothing
    EXPECT_EQ(level->TargetDownCount(), 3);

    const std::vector<std::string> expected = {
        "TutorialStarted",
        "TutorialTarget:Target_1:Started",
        "TutorialTarget:Target_1:Completed",
        "TutorialTarget:Target_2:Started",
        "TutorialTarget:Target_2:Completed",
        "TutorialTarget:Target_3:Started",
        "TutorialTarget:Target_3:Completed",
    };
    std::vector<std::string> events = TutorialEvents();
    // The size is asserted first because the range built below would run past the end of a shorter
    // list. Only the leading events are compared, so later ones may follow.
    ASSERT_GE(events.size(), expected.size()) << ::testing::PrintToString(events);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + expected.size()), expected)
        << ::testing::PrintToString(events);
    EXPECT_NEAR(level->PlayTime(), 12.0f + h.FrameSeconds() * 2, 1.0f);
}

TEST_F(TutorialRig, ThePlayTimeIsReportedInWholeSecondsRoundedDown) {
    Build(3, 1, 0.0f);
    h.Step();
    // The step above already used one frame, so it is taken off here to land on 12.9 s in total.
    // Rounding to nearest would report 13, rounding down gives 12.
    h.StepSeconds(12.9 - h.FrameSeconds());
    level->TargetDown(*targets[0]);
    ASSERT_TRUE(level->IsCompleted());
    EXPECT_GE(level->PlayTime(), 12.5f);
    EXPECT_LT(level->PlayTime(), 13.0f);
    // Without this flag the loop would pass when no completion event with a value was recorded at
    // all.
    bool reported = false;
    for (const auto& event : h.Services().designAnalytics->DesignEvents())
        if (event.eventId.find("TutorialCompleted") != std::string::npos && event.value) {
            EXPECT_EQ(static_cast<int>(*event.value), 12) << event.eventId;
            reported = true;
        }
    EXPECT_TRUE(reported);
}

class ShootHint : public ::testing::Test {
protected:
    ShootHint() { Dorvane::RegisterGameTypes(); }
    engine::testing::Harness h;
};

TEST_F(ShootHint, TheHandIsGatedByItsKeyAndAnyCompletionStoresIt) {
    auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
    ASSERT_NE(levels, nullptr);
    struct Case {
        int storedBefore;
        bool shown;
    };
    // The key is written before the hint exists, so the hint finds it whenever it reads. With 0
    // stored the hand appears once 0.5 s have passed, and with 1 it stays hidden at the same 0.6 s
    // check.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        engine::PlayerPrefs::SetInt(Dorvane::UI::ShootButtonTutorial::SHOOT_BUTTON_TUTORIAL, c.storedBefore);
        engine::SceneObject& hint = h.GetWorld().CreateObject("ShootHint");
        engine::SceneObject& hand = h.GetWorld().CreateObject("Hand", &hint);
        hand.SetActive(false);
        auto* component = hint.AddComponent<Dorvane::UI::ShootButtonTutorial>();
        component->m_TutorialHand.Reset(&hand);
        component->m_TutorialInitialDelay = 0.5f;
        h.Step();
        h.StepSeconds(0.6);
        EXPECT_EQ(hand.ActiveSelf(), c.shown) << "stored " << c.storedBefore;
        EXPECT_EQ(component->TutorialStarted(), c.shown);
        // Completing a level stores the key and ends the listening even in the case where the hand
        // was not shown.
        levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
        EXPECT_EQ(engine::PlayerPrefs::GetSavedInt(Dorvane::UI::ShootButtonTutorial::SHOOT_BUTTON_TUTORIAL, 0), 1);
        EXPECT_FALSE(component->IsListeningForLevelComplete());
        h.GetWorld().Destroy(hint);
        h.Step();
    }
}

TEST_F(ShootHint, NoHandlerOutlivesTheHintsScene) {
    auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
    ASSERT_NE(levels, nullptr);
    engine::SceneObject& hint = h.GetWorld().CreateObject("ShootHint");
    auto* component = hint.AddComponent<Dorvane::UI::ShootButtonTutorial>();
    h.Step();
    EXPECT_TRUE(component->IsListeningForLevelComplete());
    // The subscription follows the active state: switching the hint off drops it and switching it
    // on takes it up again, so a hint that is reused still hears the next completion.
    hint.SetActive(false);
    EXPECT_FALSE(component->IsListeningForLevelComplete()) << "a failed mission's hint leaves no handler behind";
    hint.SetActive(true);
    EXPECT_TRUE(component->IsListeningForLevelComplete());
    h.GetWorld().Destroy(hint);
    h.Step();
    // Clearing the key makes a leftover handler visible, since one that still ran would store 1
    // here.
    engine::PlayerPrefs::SetInt(Dorvane::UI::ShootButtonTutorial::SHOOT_BUTTON_TUTORIAL, 0);
    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);  // would reach a dead hint
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Dorvane::UI::ShootButtonTutorial::SHOOT_BUTTON_TUTORIAL, 0), 0);
}

}  // namespace
