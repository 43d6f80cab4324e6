// The attachment slots of an armory page in the real main menu: the tab buttons the weapon accepts pop in
// one after another; a tab's grid is filled from its button's weapon when it opens, with the "none" cell
// unless the type is required; equipping saves the weapon's lists; an ad unlock ends equipped, not new.
#include "ArmoryFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/armory/AttachmentSelectionItem.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/menu/UpgradeButtonUI.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

#include <nlohmann/json.hpp>

namespace armory_test {
namespace {

using Dorvane::AttachmentSelectionItem;
using Dorvane::Data::AttachmentType;
using Dorvane::Data::WeaponClass;
using Dorvane::UI::AttachmentTab;
using engine::PlayerPrefs;

class Attachments : public ArmoryScene {
protected:
    Dorvane::UI::AttachmentTabsHandler& Handler(WeaponClass c = WeaponClass::Pistol) { return *Page(c).m_AttachmentTabsHandler; }
    // Any type not named in a case falls through to the laser tab, so a new attachment type needs
    // its own case here, or its tests would silently run against the laser.
    AttachmentTab& Tab(AttachmentType type, WeaponClass c = WeaponClass::Pistol) {
        auto& tabs = Handler(c);
        switch (type) {
            case AttachmentType::Scope: return *tabs.m_ScopeTab;
            case AttachmentType::Muzzle: return *tabs.m_MuzzleTab;
            case AttachmentType::Grip: return *tabs.m_GripTab;
            default: return *tabs.m_LaserTab;
        }
    }
    engine::Transform& ButtonOf(AttachmentType type, WeaponClass c = WeaponClass::Pistol) {
        return Tab(type, c).AttachmentTabButton->GetObject().GetTransform();
    }
    // Presses the button itself, so the opening takes the same path as a player's tap, and then
    // gives it 0.2 s. The grid is filled during the opening, so weapon state a test wants to see
    // in the cells has to be set before this call.
    void OpenTab(AttachmentType type, WeaponClass c = WeaponClass::Pistol) {
        Tab(type, c).AttachmentTabButton->Button->Press();
        h->StepSeconds(0.2);
    }
    // Searches by attachment name and passes over cells that hold no attachment data. A miss is
    // recorded with ADD_FAILURE because a fatal assertion can't be used in a function that returns
    // a value. The test then goes on with the first cell, so failures after a "no cell for"
    // message are usually its consequences.
    AttachmentSelectionItem& CellFor(AttachmentTab& tab, const std::string& attachment) {
        for (auto& cell : tab.m_AttachmentSelectionItems)
            if (cell->AttachmentData() && cell->AttachmentData()->Name() == attachment) return *cell;
        ADD_FAILURE() << "no cell for " << attachment;
        return *tab.m_AttachmentSelectionItems.front();
    }
    // Reads a saved list back in its stored order: {"Items":["Laser_Red"]} gives one name. The key
    // must already hold such an object, because the parser throws on text that is not JSON and the
    // const lookup requires "Items" to be present.
    std::vector<std::string> Saved(const std::string& key) {
        std::vector<std::string> names;
        const nlohmann::json saved = nlohmann::json::parse(PlayerPrefs::GetString(key));
        for (const auto& item : saved["Items"]) names.push_back(item.get<std::string>());
        return names;
    }
};

TEST_F(Attachments, TheAcceptedSlotsPopInOneAfterAnotherAndShowWhatIsFitted) {
    ASSERT_TRUE(BootMenu());
    OpenArmory(WeaponClass::Sniper);  // the sniper takes a scope and a muzzle only
    Pick("Sniper_Longbow");
    EXPECT_TRUE(Tab(AttachmentType::Scope, WeaponClass::Sniper).AttachmentTabButton->GetObject().ActiveSelf());
    EXPECT_TRUE(Tab(AttachmentType::Muzzle, WeaponClass::Sniper).AttachmentTabButton->GetObject().ActiveSelf());
    EXPECT_FALSE(Tab(AttachmentType::Grip, WeaponClass::Sniper).AttachmentTabButton->GetObject().ActiveSelf());
    EXPECT_FALSE(Tab(AttachmentType::Laser, WeaponClass::Sniper).AttachmentTabButton->GetObject().ActiveSelf());
    // The scope starts after 0.075 s and the muzzle after 0.15 s, each growing for 0.2 s.
    h->StepSeconds(0.1);
    // At 0.1 s the scope is 0.025 s into its growth, while the muzzle still has 0.05 s to wait, so
    // one moment proves both the start and the stagger.
    EXPECT_GT(ButtonOf(AttachmentType::Scope, WeaponClass::Sniper).LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Muzzle, WeaponClass::Sniper).LocalScale().x, 0.0f);
    h->StepSeconds(0.1);
    // At 0.2 s the muzzle has been growing for 0.05 s.
    EXPECT_GT(ButtonOf(AttachmentType::Muzzle, WeaponClass::Sniper).LocalScale().x, 0.0f);
    // This brings the clock to 0.5 s, past the muzzle's end at 0.35 s, so both scales must be
    // exactly 1. The grip's button, which was not accepted, must not have been animated at all.
    h->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Scope, WeaponClass::Sniper).LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Muzzle, WeaponClass::Sniper).LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Grip, WeaponClass::Sniper).LocalScale().x, 0.0f);

    // The pistol's laser is fitted from the start: its icon; the empty scope shows the add sign.
    OpenArmory(WeaponClass::Pistol);
    h->StepSeconds(0.6);
    auto& laser = *Tab(AttachmentType::Laser).AttachmentTabButton;
    EXPECT_TRUE(laser.m_AttachmentImage->GetObject().ActiveSelf());
    // Relies on the laser being the fourth entry in the Warden's compatibility list; reordering
    // that list in the test data breaks this line.
    EXPECT_EQ(laser.m_AttachmentImage->Sprite(), Weapon("Pistol_Warden").AttachmentCompatibilities()[3].AttachmentData->Icon);
    EXPECT_TRUE(Tab(AttachmentType::Scope).AttachmentTabButton->m_AddImage->GetObject().ActiveSelf());

    // An upgrade refreshes the icons without popping the buttons in again.
    Cash().SetCurrencyAmount(100000, true);
    // The upgrade button does not take taps straight away, so the press waits until it does.
    h->StepSeconds(2.1);
    Page(WeaponClass::Pistol).m_WeaponUpgradeUI->m_UpgradeButtonUI->Button->Press();
    // If the pop-in ran again, the scope would be back at 0 here, still inside its 0.075 s delay.
    // The second check, at 0.55 s, catches an animation that starts late.
    h->StepSeconds(0.05);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Scope).LocalScale().x, 1.0f);
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ButtonOf(AttachmentType::Scope).LocalScale().x, 1.0f);
}

TEST_F(Attachments, OpeningATabHidesThePageWidgetsAndSwitchingKeepsTheCloseButton) {
    ASSERT_TRUE(BootMenu());
    OpenArmory();
    auto& handler = Handler();
    OpenTab(AttachmentType::Scope);
    EXPECT_EQ(handler.CurrentTab(), &Tab(AttachmentType::Scope));
    // A group with zero alpha can still take input, so hiding the page's widgets needs both the
    // alpha and the interactable flag.
    EXPECT_FLOAT_EQ(handler.m_CanvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(handler.m_CanvasGroup->Interactable());
    EXPECT_TRUE(handler.m_CloseButton->GetObject().ActiveSelf());
    EXPECT_TRUE(Tab(AttachmentType::Scope).AttachmentTabButton->m_Arrow->GetObject().ActiveSelf());
    EXPECT_TRUE(Tab(AttachmentType::Scope).GetObject().ActiveSelf());
    // Counted after the first opening, so only the second press can change the number.
    const int clicks = Clicks();
    OpenTab(AttachmentType::Scope);
    EXPECT_EQ(Clicks(), clicks) << "the open tab again does nothing";

    // Switches straight from one tab to another without closing. The old tab and its arrow must
    // go, while the close button, which belongs to the handler and not to a tab, stays up.
    OpenTab(AttachmentType::Laser);
    EXPECT_FALSE(Tab(AttachmentType::Scope).GetObject().ActiveSelf());
    EXPECT_FALSE(Tab(AttachmentType::Scope).AttachmentTabButton->m_Arrow->GetObject().ActiveSelf());
    EXPECT_TRUE(Tab(AttachmentType::Laser).GetObject().ActiveSelf());
    EXPECT_TRUE(handler.m_CloseButton->GetObject().ActiveSelf());

    handler.m_CloseButton->Press();
    // A single frame is enough: closing restores the page at once, with no fade to wait for.
    h->Step();
    EXPECT_EQ(handler.CurrentTab(), nullptr);
    EXPECT_FLOAT_EQ(handler.m_CanvasGroup->Alpha(), 1.0f);
    EXPECT_FALSE(handler.m_CloseButton->GetObject().ActiveSelf());
    EXPECT_FALSE(Tab(AttachmentType::Laser).GetObject().ActiveSelf());
}

TEST_F(Attachments, TheGridHasANoneCellUnlessTheTypeIsRequiredAndEquipsAreSavedAsLists) {
    ASSERT_TRUE(BootMenu());
    OpenArmory();
    // Nothing of the scope type is fitted: "none" is the equipped cell; the red dot is locked.
    OpenTab(AttachmentType::Scope);
    AttachmentTab& scope = Tab(AttachmentType::Scope);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(scope.NoneItem(), nullptr);
    EXPECT_TRUE(scope.NoneItem()->GetObject().ActiveSelf());
    EXPECT_TRUE(scope.NoneItem()->Equipped());
    // SelectedItem is the cell that is equipped, while PoppedItem, used further down, is the one
    // last tapped. The two differ while an attachment is only being tried on.
    EXPECT_EQ(scope.SelectedItem(), scope.NoneItem());
    EXPECT_FALSE(scope.m_BlokingOverlay->ActiveSelf()) << "the Warden is owned";
    AttachmentSelectionItem& redDot = CellFor(scope, "Scope_RedDot");
    EXPECT_TRUE(redDot.Locked());
    // Cell 0 is "none" and cell 1 the red dot, so cell 2 is the first spare. Spare cells stay in
    // the list and are switched off, so the length of the list says nothing about how many are on
    // show.
    EXPECT_FALSE(scope.m_AttachmentSelectionItems[2]->GetObject().ActiveSelf()) << "one scope: one cell besides none";

    // A tap on the locked cell pops it with its unlock button; it never becomes the equipped one.
    redDot.Button->Press();
    // Leaves time for the cell to grow to 1.1 and for the ad mark, which starts only after the
    // background has grown.
    h->StepSeconds(0.3);
    EXPECT_EQ(scope.PoppedItem(), &redDot);
    EXPECT_TRUE(redDot.m_UnlockRvBtn->GetObject().ActiveSelf());
    EXPECT_FALSE(redDot.m_EquipButton->GetObject().ActiveSelf());
    EXPECT_TRUE(redDot.AdIconShown()) << "the ad mark grows once the background has";
    EXPECT_NEAR(redDot.GetObject().GetTransform().LocalScale().x, 1.1f, 1e-3f);
    EXPECT_EQ(scope.SelectedItem(), scope.NoneItem());

    // The laser type: the fitted red laser is the equipped cell; equipping the green one saves the lists.
    PlayerPrefs::SetString("Pistol_Warden_AttachmentUnlocksStr", R"({"Items":["Laser_Red","Laser_Green"]})");
    OpenTab(AttachmentType::Laser);
    AttachmentTab& laser = Tab(AttachmentType::Laser);
    EXPECT_EQ(laser.SelectedItem(), &CellFor(laser, "Laser_Red"));
    EXPECT_FALSE(laser.NoneItem()->Equipped());
    AttachmentSelectionItem& green = CellFor(laser, "Laser_Green");
    green.Button->Press();
    h->StepSeconds(0.3);
    EXPECT_TRUE(green.m_EquipButton->IsInteractable());
    EXPECT_EQ(laser.SelectedItem(), &CellFor(laser, "Laser_Red")) << "a tap only tries it on";
    green.m_EquipButton->Press();
    h->Step();
    EXPECT_EQ(laser.SelectedItem(), &green);
    EXPECT_TRUE(green.Equipped());
    EXPECT_FALSE(CellFor(laser, "Laser_Red").Equipped());
    EXPECT_FALSE(green.m_EquipButton->IsInteractable());
    // The list holds one name, so the green laser replaced the red one of the same type and was
    // not added beside it.
    EXPECT_EQ(Saved("Pistol_Warden_AttachmentEquippedStr"), std::vector<std::string>{"Laser_Green"});
    EXPECT_EQ(laser.AttachmentTabButton->m_AttachmentImage->Sprite(), green.AttachmentData()->Icon);
    // "none" takes it off again.
    laser.NoneItem()->Button->Press();
    // "none" takes effect on the tap itself; unlike a real attachment, it needs no second press on
    // an equip button.
    h->Step();
    EXPECT_TRUE(Saved("Pistol_Warden_AttachmentEquippedStr").empty());
    EXPECT_TRUE(laser.AttachmentTabButton->m_AddImage->GetObject().ActiveSelf());

    // A required type has no "none" cell.
    Handler().CloseTab();
    Weapon("Pistol_Warden").m_RequireLaser = true;
    OpenTab(AttachmentType::Laser);
    EXPECT_FALSE(laser.m_AttachmentSelectionItems[0]->GetObject().ActiveSelf());
}

TEST_F(Attachments, AnAdUnlockEndsEquippedAndNotNew) {
    ASSERT_TRUE(BootMenu());
    OpenArmory();
    OpenTab(AttachmentType::Scope);
    AttachmentTab& scope = Tab(AttachmentType::Scope);
    AttachmentSelectionItem& redDot = CellFor(scope, "Scope_RedDot");
    redDot.Button->Press();
    h->StepSeconds(0.3);
    // Fatal, because a button that is no ad button would unlock at once and the test would pass
    // without an ad having been shown.
    ASSERT_TRUE(redDot.m_UnlockRvBtn->IsAdButton());
    redDot.m_UnlockRvBtn->m_LocalButton->Press();
    // Time for the rewarded ad to load, play and close; the unlock comes only after that.
    h->StepSeconds(3.0);
    EXPECT_FALSE(redDot.Locked());
    EXPECT_TRUE(redDot.Equipped());
    EXPECT_EQ(scope.SelectedItem(), &redDot);
    EXPECT_FALSE(redDot.m_UnlockRvBtn->GetObject().ActiveSelf());
    EXPECT_TRUE(redDot.m_EquipButton->GetObject().ActiveSelf());
    EXPECT_FALSE(redDot.m_EquipButton->IsInteractable());
    Dorvane::Data::WeaponData& warden = Weapon("Pistol_Warden");
    EXPECT_FALSE(warden.IsAttachmentNewUnlocked(redDot.AttachmentData()));
    // The scope comes first although the laser was there from the start, so the list is not in
    // order of unlocking. The brackets around the vector keep the macro from splitting it at its
    // comma.
    EXPECT_EQ(Saved("Pistol_Warden_AttachmentUnlocksStr"), (std::vector<std::string>{"Scope_RedDot", "Laser_Red"}));
    EXPECT_EQ(Saved("Pistol_Warden_AttachmentEquippedStr"), (std::vector<std::string>{"Scope_RedDot", "Laser_Red"}));

    // An unlock button that is no ad button unlocks at once; a failed ad leaves the cell locked.
    OpenTab(AttachmentType::Muzzle);
    AttachmentTab& muzzle = Tab(AttachmentType::Muzzle);
    AttachmentSelectionItem& suppressor = CellFor(muzzle, "Muzzle_Suppressor");
    AttachmentSelectionItem& compensator = CellFor(muzzle, "Muzzle_Compensator");
    // Stays in force for the rest of the test. The compensator's unlock below therefore succeeds
    // while ads fail, which shows that no ad was involved.
    h->Services().ads->SetDefaultOutcome(engine::device::AdViewerOutcome::FailedToShow);
    suppressor.Button->Press();
    h->StepSeconds(0.3);
    suppressor.m_UnlockRvBtn->m_LocalButton->Press();
    h->StepSeconds(3.0);
    EXPECT_TRUE(suppressor.Locked());
    EXPECT_TRUE(suppressor.m_UnlockRvBtn->GetObject().ActiveSelf());
    compensator.m_UnlockRvBtn->ChangeCategory(Dorvane::Ads::AdCategory::None);
    compensator.Button->Press();
    h->StepSeconds(0.3);
    compensator.m_UnlockRvBtn->m_LocalButton->Press();
    // One frame instead of the 3 s an ad needs: the unlock and the equip both happen on the press.
    h->Step();
    EXPECT_FALSE(compensator.Locked());
    EXPECT_EQ(muzzle.SelectedItem(), &compensator);
}

TEST_F(Attachments, ATabOfAWeaponNotOwnedIsCoveredAndACellThatCannotPopStaysAtRest) {
    // Unlocked but not bought, so the weapon can be picked and is for sale.
    ASSERT_TRUE(BootMenu({{"Pistol_Kestrel_unlocked", 1}}));
    OpenArmory();
    Pick("Pistol_Kestrel");
    OpenTab(AttachmentType::Scope);
    AttachmentTab& scope = Tab(AttachmentType::Scope);
    EXPECT_TRUE(scope.m_BlokingOverlay->ActiveSelf());
    EXPECT_FALSE(scope.m_Content->Interactable());
    // After the purchase the open tab is filled again and taken out from under its cover.
    Stars().SetCurrencyAmount(Weapon("Pistol_Kestrel").Price, true);
    // The tab is closed before the purchase and opened again after it; that second opening fills
    // the grid with the weapon now owned.
    Handler().CloseTab();
    Shop(WeaponClass::Pistol).m_BuyButton->Press();
    h->Step();
    OpenTab(AttachmentType::Scope);
    EXPECT_FALSE(scope.m_BlokingOverlay->ActiveSelf());
    EXPECT_TRUE(scope.m_Content->Interactable());

    AttachmentSelectionItem& redDot = CellFor(scope, "Scope_RedDot");
    redDot.m_CanPop = false;
    redDot.Button->Press();
    // The same wait after which a cell that may pop has reached 1.1. Here the scale must still be
    // 1, and the unlock button must stay hidden.
    h->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(redDot.GetObject().GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(redDot.m_UnlockRvBtn->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace armory_test
