// The characters screen in the real main menu: the carousel opens on the equipped (or just granted)
// character, wraps both ways and ends a slide asked for during a slide on the panel asked for last; each
// character shows the buttons its state calls for; Select saves the played character.
#include "CharactersFixture.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/RegisterUiTypes.h"
#include "game/ui/characters/CardsProgressBar.h"

namespace characters_test {
namespace {

using Dorvane::UI::CardsProgressBar;

// Presses the carousel's buttons in the real menu and reads back which character is on show, how
// far the content has moved and which buttons are active. Panel i is in view when the content sits
// at -i panel widths, which ties the index to the position. Character state is set before the tab
// is opened, and before the boot where the menu itself must react to it. Time is stepped by hand:
// 0.3 seconds lets a slide finish, while three frames leave it under way. The card count text is
// checked without a scene.
class Carousel : public CharactersScene {
protected:
    float ContentX() { return Slider().m_Content->AnchoredPosition().x; }
    // The first panel's width stands for all of them, so the position checks hold only while the
    // panels are equally wide.
    float PanelWidth() { return Screen().m_CharacterPanels.front()->GetObject().GetComponent<engine::RectTransform>()->Width(); }
};

TEST_F(Carousel, OpensOnTheEquippedCharacterAndWrapsBothWays) {
    ASSERT_TRUE(BootMenu());
    OpenCharacters();
    ASSERT_TRUE(Screen().IsVisible());
    EXPECT_EQ(OnShow(), &Character("Officer_Reyes"));
    EXPECT_EQ(Slider().CurrentPanelIndex(), 0);
    const std::vector<std::string> forward = {"Officer_Okafor", "Officer_Vance", "Officer_Reyes"};
    for (std::size_t i = 0; i < forward.size(); ++i) {
        Screen().m_Next->Press();
        h->StepSeconds(0.3);
        EXPECT_EQ(OnShow(), &Character(forward[i]));
        // For i = 0, 1, 2 the expected offsets are -1, -2 and 0 widths: the third tap wraps, so
        // the content returns to the start instead of moving on to -3.
        EXPECT_NEAR(ContentX(), -PanelWidth() * static_cast<float>((i + 1) % 3), 0.5f) << "the panel in view";
    }
    // The loop ended on panel 0, so this press has to wrap backwards to panel 2.
    Screen().m_Previous->Press();
    h->StepSeconds(0.3);
    EXPECT_EQ(OnShow(), &Character("Officer_Vance")) << "Previous from the first panel shows the last";
    EXPECT_NEAR(ContentX(), -2 * PanelWidth(), 0.5f);
}

TEST_F(Carousel, ASlideAskedForDuringASlideEndsOnThePanelAskedForLast) {
    ASSERT_TRUE(BootMenu());
    OpenCharacters();
    Screen().m_Next->Press();
    // Three frames are enough to start the slide but not to finish it; stepping the full 0.3
    // seconds would leave nothing to interrupt.
    h->Step(3);
    ASSERT_TRUE(Slider().IsSliding());
    const float midway = ContentX();
    // A position strictly between the two panels proves that the content really is on its way and
    // did not jump.
    EXPECT_LT(midway, 0.0f);
    EXPECT_GT(midway, -PanelWidth());
    Screen().m_Next->Press();
    // The second press counts from the panel being slid to, not from the position on screen: 0 to
    // 1, then 1 to 2. The character on show changes at once, before any more time passes.
    EXPECT_EQ(OnShow(), &Character("Officer_Vance"));
    h->StepSeconds(0.3);
    EXPECT_FALSE(Slider().IsSliding());
    EXPECT_NEAR(ContentX(), -2 * PanelWidth(), 0.5f);
}

TEST_F(Carousel, AJustGrantedCharacterShowsFirstUntilTheCarouselMoves) {
    ASSERT_TRUE(BootMenu());
    // Set before the tab opens, because the preference decides which panel the screen opens on.
    Dorvane::Reward::AutoShowReward::SetReward(&Character("Officer_Okafor"));
    OpenCharacters();
    EXPECT_EQ(OnShow(), &Character("Officer_Okafor"));
    Screen().m_Next->Press();
    h->StepSeconds(0.3);
    EXPECT_EQ(Dorvane::Reward::AutoShowReward::PlayerData(), nullptr) << "moving clears the preference";
    // Leaving for the bar's first tab and coming back makes the screen choose its opening
    // character again, now without the preference.
    Find<Dorvane::BottomBarUI>().SwitchTo(Find<Dorvane::BottomBarUI>().m_BottomBarItems.front().Get());
    h->StepSeconds(0.5);
    OpenCharacters();
    EXPECT_EQ(OnShow(), &Character("Officer_Reyes")) << "back to the equipped character";
}

TEST_F(Carousel, ACharacterUnlockedByItsCardsOpensTheScreenByItselfOnThatCharacter) {
    // The recorder has to be in place before the cards are added, or the unlock would not be noted
    // as a pending reward.
    Dorvane::InstallRewardRecorder();  // as the game does at start-up
    Dorvane::Characters::PlayerData& okafor = Character("Officer_Okafor");
    // Adding the whole required total at once unlocks her in a single call.
    okafor.AddCards(okafor.TotalCardsNeededToUnlock, "test");
    ASSERT_TRUE(okafor.Unlocked());
    ASSERT_EQ(Dorvane::Reward::AutoShowReward::PlayerData(), &okafor) << "the grant is pending for the menu";
    // Past the armory tutorial's mission (the menu leaves pending rewards alone there) and the contract.
    ASSERT_TRUE(BootMenu({{"TotalLevelCompletedKey", 6}, {"contract_accepted", 1}}));
    // Only time passes here. OpenCharacters is left out on purpose, since the menu has to switch
    // tabs by itself.
    h->StepSeconds(1.0);
    EXPECT_TRUE(Screen().IsVisible()) << "the menu opened the characters tab";
    EXPECT_EQ(OnShow(), &okafor);
    EXPECT_TRUE(Shown(Screen().m_PlayerCharacterUIButtons->m_SelectButtons.Get())) << "now it can be selected";
}

TEST_F(Carousel, EachCharacterShowsTheButtonsItsStateCallsFor) {
    ASSERT_TRUE(BootMenu());
    // Five cards leave Okafor locked. With Vance unlocked but not equipped and Reyes equipped, the
    // three characters cover the three states.
    Character("Officer_Okafor").m_Cards->SetCurrencyAmount(5, true);
    Character("Officer_Vance").SetUnlocked(true);
    OpenCharacters();
    auto& buttons = *Screen().m_PlayerCharacterUIButtons;
    CardsProgressBar& cards = *Screen().m_CardsProgressBar;
    struct Case {
        const char* character;
        bool select, locked, upgrade, skins, cardBar;
    };
    // Equipped gives upgrade and skins, locked gives the locked text and the card bar, and
    // unlocked but not equipped gives Select and skins. Each row also checks that the other
    // controls are hidden, so leftovers from the previous character show up.
    for (Case c : {Case{"Officer_Reyes", false, false, true, true, false}, Case{"Officer_Okafor", false, true, false, false, true},
                   Case{"Officer_Vance", true, false, false, true, false}}) {
        ShowCharacter(c.character);
        EXPECT_EQ(Shown(buttons.m_SelectButtons.Get()), c.select) << c.character;
        EXPECT_EQ(Shown(buttons.m_LockedText.Get()), c.locked) << c.character;
        EXPECT_EQ(Shown(buttons.m_PlayerUpgradeUI.Get()), c.upgrade) << c.character;
        EXPECT_EQ(Shown(buttons.m_SkinTabButton.Get()), c.skins) << c.character;
        EXPECT_EQ(Shown(&cards), c.cardBar) << c.character;
    }
    // The loop ended on Vance, so the carousel has to go back before the card bar can be read.
    ShowCharacter("Officer_Okafor");
    EXPECT_EQ(cards.m_CardAmount->GetText(), "05/20");
    // 5 of 20 cards fill a quarter of the bar.
    EXPECT_FLOAT_EQ(cards.m_FillImage->FillAmount(), 0.25f);
    EXPECT_EQ(cards.m_CardIcon->Sprite(), Character("Officer_Okafor").CardIcon());
    EXPECT_TRUE(Shown(PreviewOnShow().m_QuestionIcon.Get())) << "a locked character shows the question mark";
}

// The total decides the padding, not the count: 7 becomes 07 against 10, but 3 stays 3 against 5.
// A count of 12 already has two digits, and zero is padded to 00.
TEST(CardCount, HasALeadingZeroOnlyAgainstATwoDigitTotal) {
    EXPECT_EQ(CardsProgressBar::CountText(7, 10), "07/10");
    EXPECT_EQ(CardsProgressBar::CountText(3, 5), "3/5");
    EXPECT_EQ(CardsProgressBar::CountText(12, 40), "12/40");
    EXPECT_EQ(CardsProgressBar::CountText(0, 20), "00/20");
}

TEST_F(Carousel, SelectSavesThePlayedCharacterAndSwapsInTheUpgradeBlock) {
    ASSERT_TRUE(BootMenu());
    Character("Officer_Vance").SetUnlocked(true);
    OpenCharacters();
    ShowCharacter("Officer_Okafor");
    // The handler is called directly because a locked character's Select button is hidden; the
    // refusal must therefore come from the handler itself.
    Screen().OnSelectButtonClicked();
    EXPECT_EQ(Manager().CurrenlyEquippedCharacter(), &Character("Officer_Reyes")) << "a locked character cannot be selected";

    ShowCharacter("Officer_Vance");
    auto& buttons = *Screen().m_PlayerCharacterUIButtons;
    ASSERT_TRUE(Shown(buttons.m_SelectButtons.Get()));
    buttons.m_SelectButtons->Press();
    h->Step();
    EXPECT_EQ(Manager().CurrenlyEquippedCharacter(), &Character("Officer_Vance"));
    // The manager and the screen are asked separately, so a screen still holding the old character
    // would be caught.
    EXPECT_EQ(Screen().CurrentlyEquippedCharacter(), &Character("Officer_Vance"));
    // The save holds the character's name, and the empty default makes a missing key fail the
    // comparison.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Dorvane::Characters::PlayerManager::EquippedCharacterSaveKey, ""), "Officer_Vance");
    EXPECT_FALSE(Shown(buttons.m_SelectButtons.Get()));
    EXPECT_TRUE(Shown(buttons.m_PlayerUpgradeUI.Get()));
    EXPECT_TRUE(PreviewOnShow().m_ParticleSystem->IsPlaying()) << "the selection effect";
    // The upgrade block must follow the selection, or a tap would buy tiers for the character
    // played before.
    EXPECT_EQ(Upgrade().Character(), &Character("Officer_Vance"));
}

TEST_F(Carousel, MoreCharactersThanPanelsKeepsTheCarouselOnThePanelsThereAre) {
    // The equipped character comes fourth, past the three panels: no panel holds it.
    auto* manager = h->Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    ASSERT_NE(manager, nullptr);
    auto reyes = manager->CharacterDatas.front();
    // Okafor is listed twice to make four entries out of three characters, with Reyes moved last.
    // The list is changed before the boot so that the screen pairs its panels from it.
    manager->CharacterDatas = {manager->CharacterDatas[1], manager->CharacterDatas[2], manager->CharacterDatas[1], reyes};
    ASSERT_TRUE(BootMenu());
    OpenCharacters();
    EXPECT_EQ(Screen().PairedPanelCount(), 3);
    EXPECT_EQ(Slider().ActivePanelCount(), 3);
    // The equipped character has no panel to open on, so the carousel falls back to the first one,
    // which holds Okafor.
    EXPECT_EQ(Slider().CurrentPanelIndex(), 0);
    EXPECT_EQ(OnShow(), &Character("Officer_Okafor"));
    for (int i = 0; i < 4; ++i) {
        Screen().m_Next->Press();
        h->StepSeconds(0.3);
        ASSERT_NE(OnShow(), nullptr);
        EXPECT_LT(Slider().CurrentPanelIndex(), 3);
    }
    // The index goes 0, 1, 2, 0, 1. Wrapping at the four listed characters instead would pass
    // through index 3, which has no panel, and end on 0.
    EXPECT_EQ(Slider().CurrentPanelIndex(), 1) << "four steps over three panels";
}

}  // namespace
}  // namespace characters_test
