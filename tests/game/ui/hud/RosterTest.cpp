// The roster, the combo message and the pop-ups: kinds and counts, crosses as kinds die out, the combo
// timings on the scaled clock, and a pop-up that rises from the same place each time.
#include "HudTestSupport.h"

#include "engine/ui/Text.h"
#include "game/characters/RuntimeSets.h"
#include "game/ui/hud/Roster.h"

namespace hud_test {
namespace {

using Dorvane::Characters::EnemyType;

// Feeds enemy arrivals and deaths, kills and notifications to hand-built HUD panels and reads back
// their texts, crosses and positions. The fixture fetches the runtime set and the enemy
// information as assets and gives the same instances to the roster and its nodes, so a change to
// the set in a test is what the panels react to. For the roster, build the panel, call Begin, and
// only then add enemies, since starting empties the set. The combo and pop-up tests build their
// own panels and leave the nodes unused.
class Roster : public HudWorld {
protected:
    Roster() {
        set = h->Assets().Get<Dorvane::Characters::NpcRuntimeSet>("NpcRuntimeSet");
        info = h->Assets().Get<Dorvane::EnemyInformationByType>("EnemyInformation");
        set->Cleanup();
    }
    struct Node {
        engine::SceneObject* object;
        Dorvane::EnemyContractNode* node;
    };
    Dorvane::EnemyContractUI& Build(int nodeCount) {
        auto& roster = Panel<Dorvane::EnemyContractUI>("Roster");
        roster.m_NpcRuntimeSet.Reset(set);
        for (int i = 0; i < nodeCount; ++i) {
            engine::SceneObject& object = Make("Node " + std::to_string(i), Content(roster));
            // Nodes start inactive, so an active one later on is one the roster has filled. Each
            // gets its references before that happens.
            object.SetActive(false);
            auto* node = object.AddComponent<Dorvane::EnemyContractNode>();
            node->m_EnemyIcon.Reset(&MakeImage("Icon", &object));
            node->m_EnemyCountText.Reset(&MakeText("Count", &object));
            node->m_CrossIcon.Reset(Make("Cross", &object).AddComponent<engine::CanvasGroup>());
            node->m_EnemyInformationByType.Reset(info);
            node->m_NpcRuntimeSet.Reset(set);
            roster.m_NodeGameobjects.emplace_back(&object);
            // Kept in the order the roster holds them, so nodes[0] is the place of the first kind
            // listed.
            nodes.push_back({&object, node});
        }
        return roster;
    }
    Dorvane::Characters::NpcRuntimeSet* set = nullptr;
    Dorvane::EnemyInformationByType* info = nullptr;
    std::vector<Node> nodes;
};

TEST_F(Roster, SixBanditsAndABossReadTheirCountsAndGetTheirCrosses) {
    ASSERT_NE(info, nullptr);
    Mission({10}, 0, false);
    Build(3);
    Begin();
    // The enemies count themselves in on their first frame, after the roster has emptied the set.
    for (int i = 0; i < 6; ++i) set->AddToCollection(EnemyType::Bandit);
    set->AddToCollection(EnemyType::BossJoker);
    h->Step();
    EXPECT_FALSE(nodes[0].object->ActiveSelf()) << "built 0.1 s after the first frame";
    h->StepSeconds(0.2);
    ASSERT_TRUE(nodes[0].object->ActiveSelf());
    ASSERT_TRUE(nodes[1].object->ActiveSelf());
    EXPECT_FALSE(nodes[2].object->ActiveSelf()) << "a spare node keeps its state";
    // The text reads killed out of total, so six living bandits start at "0/6". The boss node
    // shows its title instead of a count.
    EXPECT_EQ(nodes[0].node->m_EnemyCountText->GetText(), "0/6");
    EXPECT_EQ(nodes[1].node->m_EnemyCountText->GetText(), info->For(EnemyType::BossJoker).m_Title);
    EXPECT_FALSE(info->For(EnemyType::BossJoker).m_Title.empty());
    EXPECT_EQ(nodes[0].node->m_EnemyIcon->Sprite(), info->For(EnemyType::Bandit).m_Icon);
    // Five of six dead reads "5/6" and leaves the cross clear. Only the sixth death brings it up,
    // and the boss's cross stays clear until the boss dies too.
    for (int i = 0; i < 5; ++i) set->RemoveFromCollection(EnemyType::Bandit);
    h->StepSeconds(0.5);
    EXPECT_EQ(nodes[0].node->m_EnemyCountText->GetText(), "5/6");
    EXPECT_FLOAT_EQ(nodes[0].node->m_CrossIcon->Alpha(), 0.0f);
    set->RemoveFromCollection(EnemyType::Bandit);
    h->StepSeconds(0.5);
    EXPECT_EQ(nodes[0].node->m_EnemyCountText->GetText(), "6/6");
    EXPECT_FLOAT_EQ(nodes[0].node->m_CrossIcon->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(nodes[1].node->m_CrossIcon->Alpha(), 0.0f);
    set->RemoveFromCollection(EnemyType::BossJoker);
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(nodes[1].node->m_CrossIcon->Alpha(), 1.0f);
}

TEST_F(Roster, MoreKindsThanNodesListsWhatFitsAndTheLevelsEndHidesIt) {
    Mission({10}, 0, false);
    auto& roster = Build(1);
    Begin();
    // Two kinds for one node: the first one added takes it and the second is left out without
    // disturbing the panel.
    set->AddToCollection(EnemyType::Bandit);
    set->AddToCollection(EnemyType::BossArmoured);
    h->StepSeconds(0.5);
    EXPECT_TRUE(nodes[0].object->ActiveSelf());
    EXPECT_EQ(nodes[0].node->m_EnemyCountText->GetText(), "0/1");
    EXPECT_TRUE(roster.IsVisible());
    levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
    h->StepSeconds(0.5);
    EXPECT_FALSE(roster.IsVisible());
}

TEST_F(Roster, CombosCountKillsWithinFiveScaledSecondsOfEachOther) {
    Mission({10}, 0, false);
    engine::SceneObject& object = Make("Combo", ui = &Make("HUD"));
    object.SetActive(false);
    auto* combo = object.AddComponent<Dorvane::UI::ComboKillUI>();
    combo->m_Canvas.Reset(object.AddComponent<engine::Canvas>());
    combo->m_ComboText.Reset(&MakeText("Text", &object));
    combo->m_BackgroundImage.Reset(&MakeImage("Back", &object));
    object.SetActive(true);
    root->SetActive(true);
    h->Step();
    struct Kill {
        double at;
        bool shows;
        std::string text;
    };
    // Gaps of 3 and 4 seconds continue the streak, and the gap of 6 breaks it. The third kill
    // comes 7 seconds after the first and still counts, so the window runs from the latest kill
    // and not from the start of the streak. A single kill shows no message.
    const Kill kills[] = {{0.0, false, ""},
                          {3.0, true, "<color=#FF0000>2x</color> Kill"},
                          {7.0, true, "<color=#FF0000>3x</color> Kill"},
                          {13.0, false, ""}};
    const double start = h->GetTime().TimeSinceStart();
    // At half speed the 3-second gap lasts 6 unscaled seconds, so a window measured in unscaled
    // time would miss the second kill.
    h->GetTime().SetTimeScale(0.5f);  // the window is scaled time
    for (const Kill& kill : kills) {
        SCOPED_TRACE("kill at " + std::to_string(kill.at));
        ASSERT_TRUE(h->RunUntil([&] { return h->GetTime().TimeSinceStart() - start >= kill.at; }, 2000));
        // Removes the message of the previous kill, so Showing answers for this kill alone.
        combo->Hide();
        combo->OnEnemyDied();
        EXPECT_EQ(combo->Showing(), kill.shows);
        if (kill.shows) {
            EXPECT_EQ(combo->m_ComboText->GetText(), kill.text);
        }
    }
    EXPECT_EQ(combo->ComboCount(), 1) << "a new streak";
    // The kill at 13 s left the count at 1, so two more at the same moment make 3. Nothing hides
    // the "2x" message between them, so it has to be overwritten.
    combo->OnEnemyDied();
    combo->OnEnemyDied();
    EXPECT_TRUE(combo->Showing());
    EXPECT_EQ(combo->m_ComboText->GetText(), "<color=#FF0000>3x</color> Kill") << "a new combo replaces the message at once";
}

TEST_F(Roster, APopUpRisesFromTheSamePlaceEveryTime) {
    auto& popup = Panel<Dorvane::NotificationUI>("Notification");
    engine::SceneObject& back = Make("Back", Content(popup));
    back.GetTransform().SetLocalPosition({0.0f, 100.0f, 0.0f});
    popup.m_BackGround.Reset(back.GetComponent<engine::RectTransform>());
    popup.m_CanvasGroup.Reset(Content(popup)->GetComponent<engine::CanvasGroup>());
    popup.m_PopUpOffset = 40.0f;
    ui->SetActive(true);
    h->Step();
    // The rise is 40 from a height of 100, so it ends at 140. If the second showing started where
    // the first one ended, it would reach 180.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE("show " + std::to_string(show + 1));
        popup.ShowNotification();
        h->StepSeconds(1.0);
        EXPECT_NEAR(back.GetTransform().LocalPosition().y, 140.0f, 0.01f);
        // Gives the pop-up time to finish before it is shown again.
        h->StepSeconds(2.0);
    }
}

}  // namespace
}  // namespace hud_test
