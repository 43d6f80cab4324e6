// The armory's frame in the real main menu: the class tabs' opened and closed reports, one close per
// hide, the open buttons on the mission screen and the weapon models' download.
#include "ArmoryFixture.h"

#include "game/player/ItemRotator.h"
#include "game/player/WeaponModelDownload.h"
#include "game/ui/menu/LevelSelectionUI.h"

namespace armory_test {
namespace {

using Dorvane::Data::WeaponClass;

// The publisher's records pile up over a whole test, so each phase starts with a Clear and the
// exact list comparisons then see one action's reports. A missing report or a second one for the
// same action fails the comparison just as a wrong menu name does.
TEST_F(ArmoryScene, OpeningAndClosingClassTabsReportsEachMenuOnce) {
    ASSERT_TRUE(BootMenu());
    OpenArmory(WeaponClass::Rifle);
    Publisher().Clear();

    Header(WeaponClass::Sniper).Button->Press();
    h->Step();
    EXPECT_EQ(Menus("menuOpened"), std::vector<std::string>{"WeaponSniper"});
    EXPECT_EQ(Menus("menuClosed"), std::vector<std::string>{"WeaponRifle"});
    EXPECT_TRUE(Page(WeaponClass::Sniper).GetObject().ActiveSelf());
    EXPECT_FALSE(Page(WeaponClass::Rifle).GetObject().ActiveSelf());
    EXPECT_TRUE(Header(WeaponClass::Sniper).Active());
    EXPECT_FALSE(Header(WeaponClass::Rifle).Active());

    // The same class again still reports a close of the open tab.
    Publisher().Clear();
    Armory().OpenTab(WeaponClass::Sniper);
    EXPECT_EQ(Menus("menuOpened"), std::vector<std::string>{"WeaponSniper"});
    EXPECT_EQ(Menus("menuClosed"), std::vector<std::string>{"WeaponSniper"});

    // Leaving the armory closes the open tab once; a second hide reports nothing.
    Publisher().Clear();
    // The bar's first item stands for any tab other than the armory. Switching to it already hides
    // the armory, which makes the direct Hide that follows the second one.
    Find<Dorvane::BottomBarUI>().SwitchTo(Find<Dorvane::BottomBarUI>().m_BottomBarItems.front().Get());
    h->StepSeconds(0.5);
    Armory().Hide();
    h->StepSeconds(0.5);
    EXPECT_EQ(Menus("menuClosed"), std::vector<std::string>{"WeaponSniper"});
    EXPECT_FALSE(Armory().OpenClass().has_value());
    EXPECT_FALSE(Page(WeaponClass::Sniper).GetObject().ActiveSelf());

    // The armory remembers the class: the tab bar opens it on the Sniper tab again.
    Find<Dorvane::BottomBarUI>().SwitchTo(ArmoryTabItem());
    h->StepSeconds(0.5);
    // OpenClass was empty after the armory closed, so this value has to come from a memory kept
    // apart from the open tab.
    EXPECT_EQ(Armory().OpenClass(), WeaponClass::Sniper);
}

TEST_F(ArmoryScene, OnlyTheOpenPagesWeaponStandsOnThePreview) {
    ASSERT_TRUE(BootMenu());
    OpenArmory(WeaponClass::Rifle);
    EXPECT_TRUE(Page(WeaponClass::Rifle).m_WeaponPreview->m_PreviewRotator->GetObject().ActiveSelf());
    EXPECT_FALSE(Page(WeaponClass::Pistol).m_WeaponPreview->m_PreviewRotator->GetObject().ActiveSelf());
    // The comparison is by address: the preview must hold the very asset the lookup by name
    // returns. Rifle_Halberd is the page's own choice, as the test picks no cell.
    EXPECT_EQ(Page(WeaponClass::Rifle).m_WeaponPreview->GetWeaponData(), &Weapon("Rifle_Halberd"));
    Find<Dorvane::BottomBarUI>().SwitchTo(Find<Dorvane::BottomBarUI>().m_BottomBarItems.front().Get());
    h->StepSeconds(0.5);
    EXPECT_FALSE(Page(WeaponClass::Rifle).m_WeaponPreview->m_PreviewRotator->GetObject().ActiveSelf());
}

TEST_F(ArmoryScene, AnOpenButtonSlidesTheRowAwayThenOpensTheArmoryOnItsClass) {
    ASSERT_TRUE(BootMenu());
    auto& buttons = Find<Dorvane::ArmoryOpenButtonsUI>();
    ASSERT_TRUE(buttons.IsVisible()) << "shown from two completed missions on";
    // An assert rather than an expectation, because entries 1 and 2 are indexed below.
    ASSERT_EQ(buttons.m_WeaponTabOpenButtons.size(), 3u);
    Dorvane::WeaponTab& rifle = *buttons.m_WeaponTabOpenButtons[1];
    auto* rect = rifle.GetObject().GetComponent<engine::RectTransform>();
    const engine::Vec2 start = rect->AnchoredPosition();

    // The checks follow one clock from this press: at 0.1 s the row is mid-slide and blocks input,
    // by 0.4 s the button is inactive, and by 0.9 s the row is back at its start position and the
    // armory is open.
    rifle.Button->Press();
    h->StepSeconds(0.1);
    EXPECT_TRUE(buttons.InputBlocked());
    EXPECT_TRUE(Selection().IsAnimating() || !Selection().IsVisible()) << "the level selection hides at once";
    EXPECT_LT(rect->AnchoredPosition().x, start.x) << "sliding towards -2x";
    // This is another entry of the row than the rifle's. Had the press counted, the armory could
    // end on its class, so the Rifle check at the end also covers this press.
    buttons.m_WeaponTabOpenButtons[2]->Button->Press();  // ignored while the row slides
    h->StepSeconds(0.3);
    EXPECT_FALSE(rifle.GetObject().ActiveSelf());
    h->StepSeconds(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), start) << "put back for the next show";
    ASSERT_TRUE(Armory().IsVisible());
    EXPECT_EQ(Armory().OpenClass(), WeaponClass::Rifle);
    EXPECT_EQ(Find<Dorvane::BottomBarUI>().Selected(), ArmoryTabItem()) << "the bar shows where the player is";
    EXPECT_FALSE(buttons.InputBlocked());
}

TEST_F(ArmoryScene, TheOpenButtonsStayHiddenBeforeTheirLevel) {
    // Boot is called directly, so exactly these two values are saved. One completed mission is
    // just below the two from which the buttons show.
    ASSERT_TRUE(Boot({{"TotalLevelCompletedKey", 1}, {"Tutorialcompleted", 1}}));
    EXPECT_FALSE(Find<Dorvane::ArmoryOpenButtonsUI>().IsVisible());
}

// A job whose status is set by the test. StartDownload counts the call and leaves the status
// alone, so a case keeps its status however often the job is started.
class FakeJob final : public Dorvane::IDownloadJob {
public:
    Dorvane::DownloadJobStatus Status() const override { return status; }
    void StartDownload() override { ++starts; }
    engine::EventSink<bool>& CompletionEvent() override { return done; }
    Dorvane::DownloadJobStatus status = Dorvane::DownloadJobStatus::None;
    int starts = 0;
    engine::Event<FakeJob, bool> done;
};

TEST_F(ArmoryScene, SelectingAWeaponStartsTheModelsDownloadOnlyWhenItNeverRanOrFailed) {
    ASSERT_TRUE(BootMenu());
    FakeJob job;
    // The key ties the armory to the fake job: Lookup answers this label with the job and any
    // other label with null. Both are in place before the armory opens.
    Armory().m_WeaponJobKey.key = "weapons";
    Dorvane::DownloadJobs::Lookup = [&job](const std::string& label) -> Dorvane::IDownloadJob* { return label == "weapons" ? &job : nullptr; };
    OpenArmory();
    using Status = Dorvane::DownloadJobStatus;
    struct Case {
        Status status;
        int starts;
    };
    // The same weapon is picked in every case, so a start doesn't depend on the selection moving
    // to another weapon. The counter is zeroed per case, which also drops any start made while the
    // armory opened.
    for (Case c : {Case{Status::None, 1}, Case{Status::Downloading, 0}, Case{Status::Downloaded, 0}, Case{Status::Failed, 1}}) {
        job.status = c.status;
        job.starts = 0;
        Pick("Pistol_Warden");
        EXPECT_EQ(job.starts, c.starts) << static_cast<int>(c.status);
    }
    // Lookup is static and its lambda holds job by reference, so it has to be cleared before job
    // goes out of scope.
    Dorvane::DownloadJobs::Lookup = nullptr;
}

}  // namespace
}  // namespace armory_test
