// The offers in the real main menu: booted with two missions done and the third a bonus mission, the
// menu shows the bonus panel and the health-pack button, and the free-star and health-pack offers are
// there for the armory and the button to open.
#include "OffersFixture.h"

#include "engine/ui/Text.h"
#include "framework/SceneTransition.h"
#include "game/flow/LevelCollection.h"
#include "game/flow/SaveMigration.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/WeaponData.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/offers/BonusLevelUI.h"
#include "game/ui/offers/BuyStarWithRvUI.h"
#include "game/ui/offers/HealthPackPopupUI.h"
#include "game/ui/offers/HealthPackUI.h"

namespace rewards_test {
namespace {

using namespace Dorvane::UI;

// Boots the real scenes instead of building panels by hand, so it checks that the menu's own
// content carries the offers and has their fields wired.
class MainMenuOffers : public Offers {
protected:
    // The save and the level assets are prepared before Boot is loaded, so the menu is built from
    // them. Returns false if the menu is not reached within the limit of 1200.
    bool BootToMenu() {
        Store().SetInt(Dorvane::LevelManager::kTotalLevelCompletedKey, 2);
        Store().SetInt(Dorvane::SaveMigration::kVersionKey, Dorvane::SaveMigration::kCurrentVersion);
        // Index 2 is the third level, the next one after the two stored as completed.
        auto& level = Asset<Dorvane::Controllers::LevelCollection>("LevelCollection").Levels.at(2);
        level.IsBonusLevel = true;
        level.BonusWeaponData = &Asset<Dorvane::Data::WeaponData>("Rifle_Sentinel");
        level.Brief = "Hold the harbour gate";
        h->LoadScene("Boot");
        return h->RunUntil(
            [] {
                // The loader may not exist yet early in the boot, hence the null check. An idle
                // loader alone could also be seen before the menu is there, so the wait asks for a
                // finished transition and a bonus panel as well.
                const Dorvane::SceneLoader* loader = Dorvane::SceneLoader::Instance;
                return loader && !loader->IsLoading() && !KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting &&
                       engine::World::Current().FindObjectOfType<BonusLevelUI>() != nullptr;
            },
            1200);
    }
};

TEST_F(MainMenuOffers, TheMenuCarriesTheBonusPanelTheHealthPacksAndTheOffers) {
    ASSERT_TRUE(BootToMenu());
    h->StepSeconds(1.0);
    // Needs no null check, because BootToMenu succeeds only once this panel exists.
    auto* bonus = h->GetWorld().FindObjectOfType<BonusLevelUI>();
    EXPECT_TRUE(bonus->IsVisible());
    EXPECT_EQ(bonus->m_LevelTitle->GetText(), "Hold the harbour gate");
    auto* pack = h->GetWorld().FindObjectOfType<HealthPackUI>();
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->IsInMainMenu());
    EXPECT_TRUE(pack->IsVisible());
    // Nothing is stored for the packs, so the default stock of 3 is shown.
    EXPECT_EQ(pack->m_HealthCountText->GetText(), "3");
    ASSERT_NE(HealthPackPopupUI::Instance(), nullptr);
    ASSERT_NE(BuyStarWithRvUI::Instance(), nullptr);
    // The offer must credit the same currency object that the currency manager uses.
    EXPECT_EQ(BuyStarWithRvUI::Instance()->m_CurrencyToChange.Get(), Dorvane::Currencies::CurrencyManager::Instance->StarCurrency());

    pack->m_HealthPackBtn->OnClick.Invoke();
    h->StepSeconds(0.5);
    EXPECT_TRUE(HealthPackPopupUI::Instance()->IsVisible());
    EXPECT_EQ(HealthPackPopupUI::Instance()->m_NumberOfPackText->GetText(), "+3");
}

}  // namespace
}  // namespace rewards_test
