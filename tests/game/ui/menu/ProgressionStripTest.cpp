// The world progression strip: marker states, the completed turn with its sound and haptic, the failed
// turn, and the strip past the last mission.
#include "MenuTestSupport.h"

#include "game/ui/menu/LevelProgressItem.h"
#include "game/ui/menu/LevelProgressionMap.h"

namespace {

using Dorvane::LevelProgressionMap;
using Dorvane::LevelProgressItem;

// Builds a strip of ten markers in code, each 40 by 40 with its three state images. Ten is more
// than some of the tested worlds need, which lets a test see the surplus ones hidden. No boss
// image is assigned, so set-up also has to work without one.
class Strip : public menu_test::MenuWorld {
protected:
    Strip() {
        engine::SceneObject& root = Make("Strip");
        strip = root.AddComponent<LevelProgressionMap>();
        strip->m_ProgressCompleteSfx = "Progress";
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject& marker = Make("Marker", &root);
            marker.GetComponent<engine::RectTransform>()->SetSizeDelta({40.0f, 40.0f});
            auto* item = marker.AddComponent<LevelProgressItem>();
            item->m_Normal.Reset(&MakeImage("Normal", &marker));
            item->m_Current.Reset(&MakeImage("Current", &marker));
            item->m_Completed.Reset(&MakeImage("Completed", &marker));
            strip->m_LevelProgressItems.emplace_back(item);
        }
    }
    // The index is not checked and must stay below the ten markers built above.
    LevelProgressItem& Marker(int i) { return *strip->m_LevelProgressItems[static_cast<std::size_t>(i)]; }
    static bool Shows(const engine::Ref<engine::Image>& image) { return image->GetObject().ActiveSelf(); }
    // Reads the state from the active images and not from the item. Completed is asked first and
    // wins if several images are active, and Normal is the fallback, returned without looking at
    // its image.
    Dorvane::ProgressionState StateOf(int i) {
        LevelProgressItem& m = Marker(i);
        if (Shows(m.m_Completed)) return Dorvane::ProgressionState::Completed;
        if (Shows(m.m_Current)) return Dorvane::ProgressionState::Current;
        return Dorvane::ProgressionState::Normal;
    }
    LevelProgressionMap* strip = nullptr;
};

TEST_F(Strip, MarkersOfAWorldStartingAtTenWithTwelveCompleted) {
    SetWorlds({10, 8, 4});
    SetCompleted(12);
    // The world starts at 10 and 12 missions are completed, so 12 - 10 = 2: markers 0 and 1 are
    // completed, 2 is current, and 3 to 7 are normal. The world has 8 missions, which leaves
    // markers 8 and 9 unused.
    strip->Initialize(levels->WorldMaps()[1]);
    using S = Dorvane::ProgressionState;
    const S expected[] = {S::Completed, S::Completed, S::Current, S::Normal, S::Normal, S::Normal, S::Normal, S::Normal};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(StateOf(i), expected[i]) << "marker " << i;
    EXPECT_FALSE(Marker(8).GetObject().ActiveSelf());
    EXPECT_FALSE(Marker(9).GetObject().ActiveSelf());
    EXPECT_EQ(Marker(2).GetComponent<engine::RectTransform>()->SizeDelta(), engine::Vec2(50.0f, 50.0f)) << "1.25 times its size";
    EXPECT_EQ(strip->CurrentLevelItemIndex(), 2);

    // Another world keeps the size the marker had before it was current.
    SetCompleted(11);
    // Now 11 - 10 = 1 makes marker 1 current. It grows from 40 to 50, while its remembered size
    // must stay 40, the base for the enlargement.
    strip->Initialize(levels->WorldMaps()[1]);
    EXPECT_EQ(Marker(1).GetComponent<engine::RectTransform>()->SizeDelta(), engine::Vec2(50.0f, 50.0f));
    EXPECT_EQ(Marker(1).InitialSize(), engine::Vec2(40.0f, 40.0f));
}

TEST_F(Strip, EveryMissionCompletedShowsTheLastWorldAllCompleted) {
    SetWorlds({4, 4});
    SetCompleted(8);
    EXPECT_EQ(levels->GetWorldMapForLevelIndex(8), nullptr) << "no world holds the completed count";
    // Eight missions have indexes 0 to 7, so index 8 lies past the last world and WorldToShow
    // falls back to that world. It starts at 4, and 8 - 4 = 4 completes all four markers and
    // leaves none current.
    const Dorvane::Controllers::WorldMap* world = LevelProgressionMap::WorldToShow(*levels, levels->TotalLevelCompleted());
    ASSERT_EQ(world, &levels->WorldMaps().back());
    strip->Initialize(*world);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(StateOf(i), Dorvane::ProgressionState::Completed);
    EXPECT_EQ(world->BossIcon, "boss_2");
    EXPECT_EQ(strip->m_BossImage.Get(), nullptr);
}

TEST_F(Strip, ProgressTurnsTheCurrentMarkerInHalfASecondWithSoundAndHaptic) {
    SetWorlds({10});
    SetCompleted(3);
    strip->Initialize(levels->WorldMaps()[0]);
    engine::Tween progress = strip->Progress();
    // Checked before the clock moves, so the haptic belongs to the call itself, while the sound
    // follows later in the turn.
    EXPECT_EQ(LightHaptics(), 1u);
    ASSERT_TRUE(progress.IsActive());
    EXPECT_NEAR(progress.Duration(), 0.55f, 1e-4);
    h->StepSeconds(0.1);
    EXPECT_EQ(sounds.Count("Progress"), 0) << "the sound comes with the completed image";
    h->StepSeconds(0.1);
    EXPECT_EQ(sounds.Count("Progress"), 1);
    // The three steps add up to 0.6 s, just past the 0.55 s of the turn, so the tween has ended
    // and the scale is back at exactly 1.
    h->StepSeconds(0.4);
    EXPECT_FALSE(progress.IsActive());
    EXPECT_TRUE(Shows(Marker(3).m_Completed));
    EXPECT_FALSE(Shows(Marker(3).m_Normal));
    EXPECT_FLOAT_EQ(Marker(3).m_Completed->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(Strip, AFailedMissionTurnsRedAndSilent) {
    SetWorlds({10});
    SetCompleted(3);
    strip->Initialize(levels->WorldMaps()[0]);
    strip->ProgressAsFailed();
    EXPECT_EQ(LightHaptics(), 1u);
    h->StepSeconds(0.8);
    EXPECT_EQ(sounds.Count("Progress"), 0);
    // A failed turn ends on the completed image, tinted red. StateOf would report Completed here,
    // so the colour is what tells the two outcomes apart.
    EXPECT_TRUE(Shows(Marker(3).m_Completed));
    EXPECT_EQ(Marker(3).m_Completed->GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(Strip, TheCurrentMarkerPulsesAndANegativeCountMakesTheFirstCurrent) {
    SetWorlds({6});
    strip->m_AnimateCurrent = true;
    // PreComplete is called without Initialize in this test, so the number of markers in use is
    // set by hand.
    strip->m_Size = 6;
    strip->PreComplete(-2);
    EXPECT_EQ(StateOf(0), Dorvane::ProgressionState::Current);
    // Half a second takes the pulse to its peak of 1.1 and the next half brings it back to 1, so
    // the two checks cover one full beat.
    h->StepSeconds(0.5);
    EXPECT_NEAR(Marker(0).GetTransform().LocalScale().x, 1.1f, 0.01f);
    h->StepSeconds(0.5);
    EXPECT_NEAR(Marker(0).GetTransform().LocalScale().x, 1.0f, 0.01f);
    // With one mission completed, marker 0 is no longer current. Its scale is read without a step,
    // so set-up itself has to leave it at 1.
    strip->PreComplete(1);
    EXPECT_FLOAT_EQ(Marker(0).GetTransform().LocalScale().x, 1.0f) << "a later set-up stops the old pulse";
}

}  // namespace
