// The skins tab in the real main menu: one cell per skin of the character on show with the equipped one
// marked and selected; a tap on an unlocked skin wears it (saved), plays the tap sound and reloads the
// preview; locked skins change nothing; any tap starts the skins' download when it never ran or failed;
// the tab button hides while the tab is open and comes back when it closes.
#include "CharactersFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/characters/NotificationBadges.h"

namespace characters_test {
namespace {

using Dorvane::UI::SkinSelectionItem;

// Works on the booted menu rather than on hand-made cells, so a test reaches a cell through the
// tab's own list and acts by pressing buttons.
class Skins : public CharactersScene {
protected:
    // A menu that fails to boot ends SetUp with a fatal failure, and the test body is then not
    // run. The half second gives the opened screen time to settle.
    void SetUp() override {
        ASSERT_TRUE(BootMenu());
        OpenCharacters();
        h->StepSeconds(0.5);
    }
    // Needs the tab to be closed, since the button it presses is hidden while the tab is open. A
    // failed check here only leaves this helper; the calling test carries on.
    void OpenTab() {
        ASSERT_TRUE(Shown(&SkinTabButton()));
        SkinTabButton().m_Button->Press();
        h->Step();
        ASSERT_TRUE(SkinTab().IsShowing());
    }
    // The tab keeps more cells than it may need and switches the spare ones off, so its list is
    // filtered by each cell's own active flag. The order is kept.
    std::vector<SkinSelectionItem*> ActiveCells() {
        std::vector<SkinSelectionItem*> out;
        for (auto& cell : SkinTab().m_SkinSelectionItems)
            if (cell->GetObject().ActiveSelf()) out.push_back(cell.Get());
        return out;
    }
    // Matches by the skin object itself, among the cells in use. With no match it records a
    // failure and returns the tab's first cell, only so that there is something to refer to; the
    // list must therefore not be empty.
    SkinSelectionItem& CellOf(const std::string& skin) {
        for (SkinSelectionItem* cell : ActiveCells())
            if (cell->PlayerSkin.Get() == &Skin(skin)) return *cell;
        ADD_FAILURE() << "no cell for " << skin;
        return *SkinTab().m_SkinSelectionItems.front();
    }
    // Looks the cell up anew for each tap, so no reference is kept across a refresh of the tab,
    // and runs one frame for the press to take effect.
    void Tap(const std::string& skin) {
        CellOf(skin).Button->Press();
        h->Step();
    }
};

TEST_F(Skins, TheTabListsTheSkinsOfTheCharacterOnShowWithTheEquippedOneMarked) {
    OpenTab();
    EXPECT_FALSE(SkinTabButton().GetObject().ActiveSelf()) << "the button hides while the tab is open";
    // The whole list is compared, so a second report of the same opening would fail as well.
    EXPECT_EQ(Menus("menuOpened"), std::vector<std::string>{"PlayerSkinTab"});
    const auto cells = ActiveCells();
    ASSERT_EQ(cells.size(), Character("Officer_Reyes").Skins.size());
    SkinSelectionItem& patrol = CellOf("Reyes_PatrolUniform");
    SkinSelectionItem& tactical = CellOf("Reyes_TacticalUniform");
    EXPECT_TRUE(patrol.Equipped());
    EXPECT_TRUE(patrol.m_EquippedTick->GetObject().ActiveSelf());
    EXPECT_EQ(SkinTab().SelectedItem(), &patrol);
    EXPECT_FALSE(patrol.Locked());
    EXPECT_TRUE(tactical.Locked()) << "not yet granted";
    // The icon is checked on the locked skin, so a cell has to show its picture before the skin is
    // granted.
    EXPECT_EQ(tactical.m_IconImage->Sprite(), Skin("Reyes_TacticalUniform").Icon);
    for (auto& cell : SkinTab().m_SkinSelectionItems) {
        if (!cell->GetObject().ActiveSelf()) {
            EXPECT_EQ(cell->PlayerSkin.Get(), nullptr) << "cells past the skins stay hidden";
        }
    }
}

TEST_F(Skins, TappingAnUnlockedSkinWearsItSavesItAndReloadsThePreview) {
    // Unlocked before the tab opens, so the cell is unlocked from the moment it is listed.
    Skin("Reyes_TacticalUniform").SetUnlocked(true);
    OpenTab();
    // Drops the sounds of opening the menu and the tab, leaving only those of the tap.
    sounds.Clear();
    Tap("Reyes_TacticalUniform");
    // Kept as a measure instead of a fixed 1, since one tap may be recorded more than once. The
    // second tap further down must then bring the total to exactly twice this.
    const int perTap = sounds.Count(SkinTab().m_SkinEquipSFX);
    EXPECT_GT(perTap, 0) << "the tap sound";
    EXPECT_EQ(Character("Officer_Reyes").CurrenlyEquippedSkin(), &Skin("Reyes_TacticalUniform"));
    // What is stored is the skin's id, under a key that belongs to the character, so the choice is
    // kept per character.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Character("Officer_Reyes").EquippedSkinSaveKey(), ""), Skin("Reyes_TacticalUniform").UniqId);
    EXPECT_TRUE(CellOf("Reyes_TacticalUniform").Equipped());
    EXPECT_TRUE(CellOf("Reyes_TacticalUniform").Selected());
    EXPECT_FALSE(CellOf("Reyes_PatrolUniform").Equipped());
    // Gives the new model time to load. The count of one model afterwards proves that the old one
    // was taken away and not left beside it.
    h->StepSeconds(0.5);
    ASSERT_NE(PreviewOnShow().Model(), nullptr);
    EXPECT_EQ(PreviewOnShow().Model()->Name(), Skin("Reyes_TacticalUniform").RefObj.key);
    EXPECT_EQ(Models(PreviewOnShow()), 1);

    // The selected skin again only plays the sound.
    engine::SceneObject* model = PreviewOnShow().Model();
    Tap("Reyes_TacticalUniform");
    EXPECT_EQ(sounds.Count(SkinTab().m_SkinEquipSFX), 2 * perTap);
    // The same object, not just the same name: a reload of the same skin would put a new model
    // here.
    EXPECT_EQ(PreviewOnShow().Model(), model);
}

TEST_F(Skins, ALockedSkinChangesNothing) {
    OpenTab();
    // Nothing in this test unlocks the skin, so the tap meets a locked cell. Equipped, selected
    // and worn are checked apart, because each could change without the others.
    Tap("Reyes_TacticalUniform");
    EXPECT_EQ(Character("Officer_Reyes").CurrenlyEquippedSkin(), &Skin("Reyes_PatrolUniform"));
    EXPECT_EQ(SkinTab().SelectedItem(), &CellOf("Reyes_PatrolUniform"));
    EXPECT_FALSE(CellOf("Reyes_TacticalUniform").Selected());
    EXPECT_TRUE(CellOf("Reyes_PatrolUniform").Equipped());
}

TEST_F(Skins, AnyTapStartsTheSkinsDownloadWhenItNeverRanOrFailed) {
    FakeJob job;
    // The tab's job key and the job behind it are set before the tab opens, so every tap below
    // asks the fake job.
    SkinTab().m_SkinJobKey.key = "skins_hd";
    ServeSkins(job);
    OpenTab();
    using Status = Dorvane::DownloadJobStatus;
    struct Case {
        Status status;
        int starts;
    };
    // A tap starts the job only from None and Failed; a running or finished download is left
    // alone.
    for (Case c : {Case{Status::None, 1}, Case{Status::Downloading, 0}, Case{Status::Downloaded, 0}, Case{Status::Failed, 1}}) {
        // The status is forced and the starts are zeroed each round, so a start counted in one
        // round cannot carry over to the next, although the same cell is tapped four times.
        job.status = c.status;
        job.starts = 0;
        Tap("Reyes_TacticalUniform");  // locked: a tap that changes nothing else
        EXPECT_EQ(job.starts, c.starts) << static_cast<int>(c.status);
    }
}

TEST_F(Skins, TheTabButtonComesBackWhenTheTabClosesOrTheCarouselMoves) {
    OpenTab();
    SkinTab().m_Close->Press();
    h->Step();
    EXPECT_FALSE(SkinTab().IsShowing());
    EXPECT_TRUE(SkinTabButton().GetObject().ActiveSelf());
    EXPECT_EQ(Menus("menuClosed"), std::vector<std::string>{"PlayerSkinTab"});

    // Opening again also proves that the button works after a close, since OpenTab needs it to be
    // shown.
    OpenTab();
    Screen().m_Next->Press();
    h->StepSeconds(0.3);
    EXPECT_FALSE(SkinTab().IsShowing()) << "a refresh closes the tab";
    Character("Officer_Vance").SetUnlocked(true);
    ShowCharacter("Officer_Vance");
    OpenTab();
    EXPECT_EQ(SkinTab().ListedCharacter(), &Character("Officer_Vance")) << "the tab lists the character in view";
    // The cell carries the character as well as the skin, so both must change when the tab is
    // filled for someone else.
    EXPECT_EQ(CellOf("Vance_PatrolUniform").PlayerData.Get(), &Character("Officer_Vance"));
}

}  // namespace
}  // namespace characters_test

namespace characters_test {
namespace {

using Dorvane::Notification::NotificationBadgeCharacters;
using Dorvane::Notification::NotificationBadgeSkinTabButton;

// Uses the badges that come with the menu, one on the skins button and one for all characters, so
// their wiring is tested along with their counts.
class SkinBadges : public CharactersScene {
protected:
    // The flags are written before the menu boots, so the badges' first counts already depend on
    // them. One new skin each for Reyes and Vance gives 2 for all characters and 1 for whichever
    // of the two is on show.
    void SetUp() override {
        for (const char* skin : {"Reyes_PatrolUniform", "Reyes_TacticalUniform", "Okafor_RiotUniform", "Vance_UndercoverUniform"})
            Skin(skin).SetSkinAsNew(false);
        Skin("Reyes_TacticalUniform").SetSkinAsNew(true);
        Skin("Reyes_TacticalUniform").SetUnlocked(true);
        Skin("Vance_UndercoverUniform").SetSkinAsNew(true);
        Character("Officer_Vance").SetUnlocked(true);
        ASSERT_TRUE(BootMenu());
        OpenCharacters();
    }
    // Looked up on every call and dereferenced directly, so the skins button must carry the badge.
    NotificationBadgeSkinTabButton& TabBadge() { return *SkinTabButton().GetObject().GetComponent<NotificationBadgeSkinTabButton>(); }
    NotificationBadgeCharacters& BarBadge() { return Find<NotificationBadgeCharacters>(); }
};

TEST_F(SkinBadges, TheSkinsButtonCountsTheCharacterOnShowAndTheTabBarEveryCharacter) {
    EXPECT_EQ(BarBadge().NumberOfNotification(), 2);
    EXPECT_EQ(TabBadge().Character(), &Character("Officer_Reyes"));
    EXPECT_EQ(TabBadge().NumberOfNotification(), 1);
    ShowCharacter("Officer_Vance");
    EXPECT_EQ(TabBadge().Character(), &Character("Officer_Vance")) << "the badge follows the carousel";
    // Reyes is out of view by now. The badge for all characters drops from 2 to 1, while the
    // button's badge keeps the 1 that belongs to Vance.
    Skin("Reyes_TacticalUniform").SetSkinAsNew(false);
    EXPECT_EQ(TabBadge().NumberOfNotification(), 1) << "a character no longer on show does not change it";
    EXPECT_EQ(BarBadge().NumberOfNotification(), 1);
}

TEST_F(SkinBadges, TappingANewSkinClearsItsCellTheSkinsButtonAndTheTabBar) {
    SkinTabButton().m_Button->Press();
    h->Step();
    // Goes through all cells, spare ones too, and picks the one holding the skin. If none held it
    // the body would never run, and the check of the skin's flag after the loop would fail.
    for (auto& cell : SkinTab().m_SkinSelectionItems)
        if (cell->PlayerSkin.Get() == &Skin("Reyes_TacticalUniform")) {
            auto* badge = cell->GetObject().GetComponent<Dorvane::Notification::NotificationBadgeSkinButton>();
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->NumberOfNotification(), 1);
            cell->Button->Press();
            h->Step();
            EXPECT_EQ(badge->NumberOfNotification(), 0);
        }
    EXPECT_FALSE(Skin("Reyes_TacticalUniform").IsNew());
    SkinTab().m_Close->Press();
    h->Step();
    EXPECT_EQ(TabBadge().NumberOfNotification(), 0) << "the skins button, back when the tab closes, recounts";
    // Vance's new skin is still there, so the count goes from 2 to 1 and not to 0.
    EXPECT_EQ(BarBadge().NumberOfNotification(), 1);
}

}  // namespace
}  // namespace characters_test
