// The armory's weapon list and purchase, in the real main menu: a weapon goes from locked to for sale to
// bought and equipped; too little money opens the free-stars offer and takes nothing; the state stays
// after the menu loads again.
#include "ArmoryFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/armory/GridScroller.h"
#include "game/ui/menu/WeaponUpgradeUI.h"
#include "game/ui/offers/BuyStarWithRvUI.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace armory_test {
namespace {

using Dorvane::Data::WeaponClass;
using engine::PlayerPrefs;

TEST_F(ArmoryScene, AWeaponGoesFromLockedToForSaleToBoughtWithTheExactBalance) {
    ASSERT_TRUE(BootMenu({{"Pistol_Ironclad_unlocked", 0}}));
    OpenArmory();
    auto& shop = Shop(WeaponClass::Pistol);

    // Locked: the lock, the caption with its unlock level, no price and the locked control.
    Pick("Pistol_Ironclad");
    EXPECT_TRUE(Cell("Pistol_Ironclad").Locked());
    EXPECT_TRUE(Shown(Cell("Pistol_Ironclad").m_LockIcon.Get()));
    EXPECT_EQ(Cell("Pistol_Ironclad").m_LockedText->GetText(), "Level 8");
    EXPECT_FALSE(ShopItem("Pistol_Ironclad").m_PriceHolder->ActiveSelf());
    EXPECT_TRUE(Shown(shop.m_LockedText.Get()));
    EXPECT_FALSE(Shown(shop.m_BuyButton.Get()));

    // Unlocked: for sale at its price in stars, on the button and on the cell's tag.
    PlayerPrefs::SetInt("Pistol_Ironclad_unlocked", 1);
    Weapon("Pistol_Ironclad").SetNewUnlocked(true);
    Pick("Pistol_Ironclad");
    EXPECT_FALSE(Cell("Pistol_Ironclad").Locked());
    ASSERT_TRUE(Shown(shop.m_BuyButton.Get()));
    EXPECT_EQ(shop.m_ShopText->GetText(), "4000<sprite=1></size>");
    EXPECT_TRUE(ShopItem("Pistol_Ironclad").m_PriceHolder->ActiveSelf());
    EXPECT_EQ(ShopItem("Pistol_Ironclad").m_PriceText->GetText(), "4000<sprite=1>");
    EXPECT_TRUE(ShopItem("Pistol_Ironclad").NewTagPulsing());

    // Too poor, twice: the free-stars offer opens each time and nothing is taken.
    Stars().SetCurrencyAmount(3999, true);
    auto* offer = Dorvane::UI::BuyStarWithRvUI::Instance();
    ASSERT_NE(offer, nullptr);
    for (int tap = 0; tap < 2; ++tap) {
        shop.m_BuyButton->Press();
        h->StepSeconds(0.4);
        EXPECT_TRUE(offer->IsVisible()) << "tap " << tap;
        EXPECT_EQ(Stars().CurrencyInAccount, 3999);
        EXPECT_FALSE(Weapon("Pistol_Ironclad").BuyState());
        offer->Hide();
        h->StepSeconds(0.4);
    }

    // The exact price: bought, paid to 0, equipped, the new tag gone, the upgrade block in place.
    Stars().SetCurrencyAmount(4000, true);
    shop.m_BuyButton->Press();
    h->Step();
    EXPECT_EQ(Stars().CurrencyInAccount, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol_Ironclad_buyState", 0), 1);
    EXPECT_EQ(Dorvane::Data::WeaponInventory::Instance->GetEquippedWeaponOfType(WeaponClass::Pistol), &Weapon("Pistol_Ironclad"));
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol_equipped_id", -1), 2);
    EXPECT_FALSE(Weapon("Pistol_Ironclad").NewUnlocked());
    EXPECT_FALSE(ShopItem("Pistol_Ironclad").NewTagPulsing());
    EXPECT_FALSE(ShopItem("Pistol_Ironclad").m_PriceHolder->ActiveSelf());
    EXPECT_TRUE(Cell("Pistol_Ironclad").Equipped());
    EXPECT_FALSE(Cell("Pistol_Warden").Equipped());
    EXPECT_TRUE(Shown(shop.m_WeaponUpgradeUI.Get()));
    EXPECT_FALSE(Shown(shop.m_BuyButton.Get()));
    EXPECT_EQ(DesignEvents("Weapon:Purchase:"), std::vector<std::string>{"Weapon:Purchase:Pistol_Ironclad:Currency:3"});

    // The menu loads again from the store: still bought and equipped, with no price.
    h->LoadScene("MainMenu");
    h->StepSeconds(1.0);
    OpenArmory();
    EXPECT_TRUE(Cell("Pistol_Ironclad").Equipped());
    EXPECT_TRUE(Cell("Pistol_Ironclad").Selected());
    EXPECT_FALSE(ShopItem("Pistol_Ironclad").m_PriceHolder->ActiveSelf());
    EXPECT_TRUE(Shown(Shop(WeaponClass::Pistol).m_WeaponUpgradeUI.Get()));
    EXPECT_EQ(Stars().CurrencyInAccount, 0);
}

TEST_F(ArmoryScene, FreeAndOwnedWeaponsOfferEquipAndTheEquippedOneOnlyItsUpgrade) {
    // A weapon owned from the start but never read yet: its first read stores the owned state, so the
    // cell never shows a price (the tag reads the weapon's flag, not the raw key).
    ASSERT_TRUE(BootMenu({{"Pistol_Kestrel_unlocked", 1}}));
    Weapon("Pistol_Kestrel").InitiallyBought = true;
    PlayerPrefs::DeleteKey("Pistol_Kestrel_buyState");
    OpenArmory();
    auto& shop = Shop(WeaponClass::Pistol);
    Pick("Pistol_Kestrel");
    EXPECT_FALSE(ShopItem("Pistol_Kestrel").m_PriceHolder->ActiveSelf());
    EXPECT_TRUE(Shown(shop.m_EquipButtons.Get()));
    EXPECT_FALSE(Cell("Pistol_Kestrel").Equipped()) << "bought but not the equipped one";

    shop.m_EquipButtons->Press();
    h->Step();
    EXPECT_TRUE(Cell("Pistol_Kestrel").Equipped());
    EXPECT_TRUE(Shown(shop.m_WeaponUpgradeUI.Get()));
    EXPECT_FALSE(Shown(shop.m_EquipButtons.Get()));

    // The equipped weapon shows only the upgrade block, whatever its bought flag says.
    Weapon("Pistol_Kestrel").SetBuyState(false);
    Pick("Pistol_Kestrel");
    EXPECT_TRUE(Shown(shop.m_WeaponUpgradeUI.Get()));
    EXPECT_FALSE(Shown(shop.m_BuyButton.Get()));
    EXPECT_FALSE(Cell("Pistol_Kestrel").Equipped()) << "an equipped mark needs the weapon bought";

    // A free weapon (price 0) that is unlocked but not bought: Equip, no price tag.
    Weapon("Pistol_Warden").SetBuyState(false);
    Pick("Pistol_Warden");
    EXPECT_TRUE(Shown(shop.m_EquipButtons.Get()));
    EXPECT_FALSE(ShopItem("Pistol_Warden").m_PriceHolder->ActiveSelf());
}

TEST_F(ArmoryScene, APendingRewardWeaponIsSelectedUntilThePlayerPicksACell) {
    ASSERT_TRUE(BootMenu({{"Pistol_Kestrel_unlocked", 1}, {"Pistol_Kestrel_buyState", 1}}));
    Dorvane::Reward::AutoShowReward::SetReward(&Weapon("Rifle_Marauder"));
    OpenArmory();
    // Another class's reward leaves the pistol list on its equipped weapon.
    EXPECT_TRUE(Cell("Pistol_Warden").Selected());
    EXPECT_EQ(Page(WeaponClass::Pistol).Weapon(), &Weapon("Pistol_Warden"));

    Dorvane::Reward::AutoShowReward::SetReward(&Weapon("Pistol_Kestrel"));
    OpenArmory(WeaponClass::Rifle);
    OpenArmory(WeaponClass::Pistol);
    EXPECT_TRUE(Cell("Pistol_Kestrel").Selected());
    EXPECT_FALSE(Cell("Pistol_Warden").Selected());
    EXPECT_EQ(Page(WeaponClass::Pistol).Weapon(), &Weapon("Pistol_Kestrel"));

    // Any pick clears the reward: the list falls back to the equipped weapon.
    Pick("Pistol_Ironclad");
    EXPECT_EQ(Dorvane::Reward::AutoShowReward::WeaponData(), nullptr);
    EXPECT_EQ(Page(WeaponClass::Pistol).GetWeaponSelectionUI()->GetSelectedWeaponData(), &Weapon("Pistol_Warden"));
}

TEST_F(ArmoryScene, TheGridScrollsToTheRowOfTheSelectedCell) {
    ASSERT_TRUE(BootMenu());
    OpenArmory();
    auto* list = Page(WeaponClass::Pistol).GetWeaponSelectionUI();
    Dorvane::UI::GridScroller scroller = list->m_GridScroller;
    scroller.m_ScrollOffset = -40.0f;
    auto* grid = scroller.m_GridLayoutGroup.Get();
    grid->SetSpacing({10.0f, 10.0f});
    grid->SetCellSize({470.0f, 200.0f});
    struct Case {
        int index;
        float rowOffset;
    };
    for (Case c : {Case{5, 390.0f}, Case{-1, -30.0f}, Case{0, -30.0f}, Case{3, 180.0f}})
        EXPECT_FLOAT_EQ(scroller.RowOffset(c.index, 2), c.rowOffset) << c.index;
    auto* content = scroller.m_ScrollRect->Content();
    content->SetSizeDelta({content->SizeDelta().x, 300.0f});
    scroller.ScrollToVerticalItem(5, 2);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 300.0f) << "clamped to the content's height";
    scroller.ScrollToVerticalItem(-1, 2);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace armory_test
