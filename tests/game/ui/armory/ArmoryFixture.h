#pragma once
// The real main menu with its armory: the boot scene on a manual clock up to the settled menu, then
// helpers that open the armory's tabs, pick weapon cells and press the page's buttons as a tap would.
#include "tests/game/ui/menu/MenuSceneSupport.h"

#include "engine/device/RecordingAnalytics.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/WeaponData.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/armory/ArmoryUI.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/armory/WeaponSelectionUI.h"
#include "game/ui/armory/WeaponShopButtons.h"
#include "game/ui/armory/WeaponTab.h"
#include "game/ui/menu/BottomBarUI.h"

#include <string>
#include <vector>

namespace armory_test {

class ArmoryScene : public menu_test::MenuScene {
protected:
    // Three missions done and the tutorial mission behind the player, so the tab bar is open; the armory
    // tutorial is done too unless a test asks for it.
    bool BootMenu(std::map<std::string, int> saved = {}, bool armoryTutorialDone = true) {
        saved.emplace("TotalLevelCompletedKey", 3);
        saved.emplace("Tutorialcompleted", 1);
        if (armoryTutorialDone) saved.emplace("TutorialWeaponPurchased", 1);
        return Boot(saved);
    }
    engine::device::RecordingPublisherAnalytics& Publisher() { return *h->Services().publisherAnalytics; }
    Dorvane::ArmoryUI& Armory() { return Find<Dorvane::ArmoryUI>(); }
    Dorvane::Currencies::Currency& Stars() { return *Dorvane::Currencies::CurrencyManager::Instance->StarCurrency(); }
    Dorvane::Currencies::Currency& Cash() { return *Dorvane::Currencies::CurrencyManager::Instance->CashCurrency(); }
    Dorvane::Data::WeaponData& Weapon(const std::string& name) { return *h->Assets().Get<Dorvane::Data::WeaponData>(name); }
    Dorvane::BottomBarItem* ArmoryTabItem() {
        for (auto& item : Find<Dorvane::BottomBarUI>().m_BottomBarItems)
            for (auto& panel : item->m_Panel)
                if (panel.Get() == &Armory()) return item.Get();
        return nullptr;
    }
    // The armory tab of the bar, then the class's header, settled.
    void OpenArmory(Dorvane::Data::WeaponClass weaponClass = Dorvane::Data::WeaponClass::Pistol) {
        Find<Dorvane::BottomBarUI>().SwitchTo(ArmoryTabItem());
        h->StepSeconds(0.5);
        if (Armory().OpenClass() != weaponClass) {
            Header(weaponClass).Button->Press();
            h->StepSeconds(0.3);
        }
    }
    Dorvane::WeaponTab& Header(Dorvane::Data::WeaponClass weaponClass) {
        for (auto& opener : Armory().m_WeaponTabs)
            if (opener.WeaponTab->WeaponClass == weaponClass) return *opener.WeaponTab;
        ADD_FAILURE() << "no header";
        return *Armory().m_WeaponTabs.front().WeaponTab;
    }
    Dorvane::WeaponTabContent& Page(Dorvane::Data::WeaponClass weaponClass) {
        for (auto& opener : Armory().m_WeaponTabs)
            if (opener.WeaponTabContent->WeaponClass == weaponClass) return *opener.WeaponTabContent;
        ADD_FAILURE() << "no page";
        return *Armory().m_WeaponTabs.front().WeaponTabContent;
    }
    Dorvane::WeaponSelectionItem& Cell(const std::string& weapon) {
        Dorvane::Data::WeaponData& data = Weapon(weapon);
        for (auto& cell : Page(data.Class).GetWeaponSelectionUI()->WeaponSelectionItems)
            if (cell->WeaponData.Get() == &data) return *cell;
        ADD_FAILURE() << "no cell for " << weapon;
        return *Page(data.Class).GetWeaponSelectionUI()->WeaponSelectionItems.front();
    }
    Dorvane::UI::WeaponShopItem& ShopItem(const std::string& weapon) {
        return *Cell(weapon).GetObject().GetComponent<Dorvane::UI::WeaponShopItem>();
    }
    Dorvane::WeaponShopButtons& Shop(Dorvane::Data::WeaponClass weaponClass) { return *Page(weaponClass).m_WeaponShopButtons; }
    // A tap on the weapon's cell.
    void Pick(const std::string& weapon) {
        Cell(weapon).Button->Press();
        h->Step();
    }
    static bool Shown(const engine::Component* c) { return c && c->GetObject().ActiveInHierarchy(); }
    std::vector<std::string> Menus(const char* event) {
        std::vector<std::string> out;
        for (const auto& record : Publisher().Records(event)) out.push_back(record.fields["menu"].get<std::string>());
        return out;
    }
};

}  // namespace armory_test
