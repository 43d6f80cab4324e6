// The shipped HUD templates: the part below the player and its spawned canvas load, open the mission with
// the start panel, start it once pressed and show the HUD set; the pause button opens the pause menu.
#include "HudTestSupport.h"

#include "game/services/SettingsUI.h"
#include "game/ui/hud/CanvasSpawner.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/hud/MissionPanels.h"
#include "game/ui/hud/MissionStartUI.h"

namespace hud_test {
namespace {

// Loads the shipped template rather than building widgets, so the tests depend on the references
// stored in it.
class HudContent : public HudWorld {
protected:
    // Set in the constructor, so the flag is already on when the test sets up its mission. It is
    // static and so shared by every start panel.
    HudContent() { Dorvane::MissionStartUI::HoldsMissionStart = true; }

    // Puts the template under the root, which the test switches on only afterwards, so the mission
    // exists before the HUD starts.
    engine::SceneObject& SpawnHud() {
        engine::SceneObject* hud = h->Assets().Instantiate("PlayerHUD", root);
        EXPECT_NE(hud, nullptr);
        return *hud;
    }
    template <typename T>
    T* Find() {
        return h->GetWorld().FindObjectOfType<T>(true);
    }
};

TEST_F(HudContent, TheMissionOpensOnTheStartPanelAndTheHudFollowsThePress) {
    // The 4 is counted from zero, which is why both labels read MISSION 5.
    Mission({10}, 4);
    SpawnHud();
    root->SetActive(true);
    h->StepSeconds(2.0);
    auto* start = Find<Dorvane::MissionStartUI>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->IsVisible());
    EXPECT_EQ(start->m_MissionNumberLabel->GetText(), "MISSION 5");
    EXPECT_EQ(start->m_MissionName->GetText(), "World 1");
    auto* spawner = Find<Tessaly::Brackwell::Interface::CanvasSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->PlayerCanvas(), nullptr);
    EXPECT_FALSE(spawner->PlayerCanvas()->ActiveSelf()) << "the HUD set waits for the mission";
    EXPECT_EQ(starts, 0);
    // Pressed twice with no frame between, yet the mission may start only once.
    start->m_MissionStartButton->Press();
    start->m_MissionStartButton->Press();
    // Gives the panel time to go and the HUD set time to come on.
    h->StepSeconds(1.5);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(start->IsVisible());
    EXPECT_TRUE(spawner->PlayerCanvas()->ActiveSelf());
    auto* number = Find<Dorvane::UI::LevelNumberUI>();
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->IsVisible());
    EXPECT_EQ(number->m_LevelNumberText->GetText(), "MISSION 5");
    auto* pause = Find<Dorvane::UI::PauseButtonUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsVisible());
    EXPECT_FALSE(pause->m_SettingsPanel->IsVisible());
    pause->m_PauseButton->Press();
    h->Step(2);
    EXPECT_TRUE(pause->m_SettingsPanel->IsVisible());
}

}  // namespace
}  // namespace hud_test
