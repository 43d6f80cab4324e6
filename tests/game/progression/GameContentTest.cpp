// The game's own progression content: it loads cleanly, a first start writes only the authored initial
// state, and a restart from the store file brings every flag, tier, equip and balance back.
#include "ProgressionTestSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/RemoteConfigValues.h"
#include "game/progression/WeaponInventory.h"

#include <map>
#include <set>

namespace progression_test {
namespace {

using Dorvane::Characters::PlayerData;
using Dorvane::Characters::PlayerManager;
using Dorvane::Currencies::Currency;
using Dorvane::Currencies::CurrencyManager;
using Dorvane::Data::AttachmentType;
using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;

// Replaces the in-memory store of the base fixture with an SQLite file in the test's own folder,
// so progress has to survive a real close and reopen. The inherited store member stays unused by
// PlayerPrefs here.
class GameContentTest : public ProgressionTest {
protected:
    GameContentTest() {
        // Has to run before the first Assets() call, because the content folder is copied into the
        // asset settings at that point.
        UseGameContent();
        OpenStore();
    }
    // PlayerPrefs holds a plain pointer to the SQLite store, so the assets are unloaded and the
    // last save is flushed while it is still open. The file is then closed before the base
    // destructor clears the pointer and deletes the folder.
    ~GameContentTest() override {
        Restart();
        sqlite.reset();
    }

    // The path is the same on each call, so a second call opens the data that the first store left
    // behind.
    void OpenStore() {
        sqlite = std::make_unique<engine::SqlitePreferenceStore>(folder / "prefs.sqlite");
        engine::PlayerPrefs::SetStore(sqlite.get());
    }
    // What start-up loads.
    void Boot() {
        // The tests reach the managers through their static Instance pointers, so Boot() has to
        // run before Progress() or any use of those pointers.
        Get<Dorvane::RemoteConfigValues>("RemoteConfigValues");
        Get<CurrencyManager>("CurrencyManager");
        Get<WeaponInventory>("WeaponInventory");
        Get<PlayerManager>("PlayerManager");
    }
    // The process ends (the store is closed) and starts again from the same file.
    void Relaunch() {
        // The order matters: unload and flush through the old store, close it, and only then open
        // the file again. References to assets taken before this call, such as a weapon or a
        // currency, are dead afterwards and must be fetched again.
        Restart();
        sqlite.reset();
        OpenStore();
        Boot();
    }

    // Everything the player could see of their progress, as readable facts.
    std::map<std::string, std::string> Progress() {
        // Facts are plain strings under sorted keys. A snapshot therefore outlives the assets it
        // was read from, two snapshots compare with ==, and a failure prints which fact differs.
        std::map<std::string, std::string> facts;
        auto& inventory = *WeaponInventory::Instance;
        for (WeaponData* weapon : inventory.GetAllWeaponData()) {
            const std::string w = "weapon " + weapon->UniqueName;
            facts[w + " unlocked"] = std::to_string(weapon->Unlocked());
            facts[w + " bought"] = std::to_string(weapon->BuyState());
            facts[w + " new"] = std::to_string(weapon->NewUnlocked());
            facts[w + " offered"] = std::to_string(weapon->Offered());
            // Damage and tier are joined as "damage@tier", so 28 damage at tier 2 reads "28@2".
            // This catches a wrong composed stat even when the tier itself came back right.
            facts[w + " tier"] = std::to_string(weapon->GetCurrentLevelUpgrades().Stats.Damage) + "@" + std::to_string(weapon->Tier());
            // Three characters per attachment: U for unlocked, E for equipped, N for new, and a
            // dash where the flag is off. "UE-" is unlocked and equipped but not new.
            for (const auto& c : weapon->AttachmentCompatibilities())
                facts[w + " " + c.AttachmentData->Name()] =
                    std::string(c.Unlocked ? "U" : "-") + (c.Equipped ? "E" : "-") + (c.IsNew ? "N" : "-");
        }
        // A class may have nothing equipped, in which case the pointer is null and the fact reads
        // "none".
        for (WeaponClass c : {WeaponClass::Pistol, WeaponClass::Rifle, WeaponClass::Sniper, WeaponClass::Special}) {
            const WeaponData* equipped = inventory.GetEquippedWeaponOfType(c);
            facts["equipped " + Dorvane::Data::WeaponClassName(c)] = equipped ? equipped->UniqueName : "none";
        }
        for (const auto& currency : CurrencyManager::Instance->Currencies())
            facts["wallet " + currency->Name()] = std::to_string(currency->CurrencyInAccount);
        auto& players = *PlayerManager::Instance;
        for (const auto& character : players.CharacterDatas) {
            const std::string p = "character " + character->UniqueName;
            facts[p + " unlocked"] = std::to_string(character->Unlocked());
            facts[p + " tier"] = std::to_string(character->Tier());
            facts[p + " skin"] = character->CurrenlyEquippedSkin() ? character->CurrenlyEquippedSkin()->UniqId : "none";
            // Two digits, unlocked then new, so "10" is an unlocked skin that is no longer new.
            // The key holds only the skin's id, so a skin shared by several characters gives one
            // fact.
            for (const auto& skin : character->Skins)
                facts["skin " + skin->UniqId] = std::to_string(skin->Unlocked()) + std::to_string(skin->IsNew());
        }
        facts["equipped character"] = players.CurrenlyEquippedCharacter() ? players.CurrenlyEquippedCharacter()->UniqueName : "none";
        return facts;
    }

    std::unique_ptr<engine::SqlitePreferenceStore> sqlite;
};

TEST_F(GameContentTest, ThePackLoadsCleanlyWithEveryKindOfWeaponCharacterAndWallet) {
    // The capture starts before Boot() so that it sees the messages logged while loading. A single
    // line at Warning or above fails the test and prints its text.
    engine::LogCapture log;
    Boot();
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    std::map<WeaponClass, int> perClass;
    std::set<AttachmentType> attachmentTypes;
    for (WeaponData* weapon : WeaponInventory::Instance->GetAllWeaponData()) {
        // Indexing the map creates a missing class with a count of 0. A class without weapons
        // therefore fails the checks below with a readable 0 and does not throw.
        ++perClass[weapon->Class];
        EXPECT_FALSE(weapon->Stats.empty()) << weapon->Name();
        EXPECT_FALSE(weapon->StatsReward.empty()) << weapon->Name();
        for (const auto& c : weapon->AttachmentCompatibilities()) attachmentTypes.insert(c.AttachmentData->Type);
    }
    EXPECT_GE(perClass[WeaponClass::Pistol], 3);
    EXPECT_GE(perClass[WeaponClass::Rifle], 3);
    EXPECT_GE(perClass[WeaponClass::Sniper], 2);
    EXPECT_GE(perClass[WeaponClass::Special], 1);
    // The set holds each type once however many weapons offer it, so five different types must
    // occur across all weapons together.
    EXPECT_EQ(attachmentTypes.size(), 5u);
    EXPECT_FALSE(WeaponInventory::Instance->WeaponRewardSchedule.empty());

    ASSERT_GE(PlayerManager::Instance->CharacterDatas.size(), 3u);
    for (const auto& character : PlayerManager::Instance->CharacterDatas) {
        EXPECT_GE(character->Skins.size(), 2u) << character->Name();
        EXPECT_GT(character->Stats.size(), 1u) << character->Name();
        EXPECT_TRUE(character->m_Cards) << character->Name();
    }
    ASSERT_NE(CurrencyManager::Instance->CashCurrency(), nullptr);
    ASSERT_NE(CurrencyManager::Instance->StarCurrency(), nullptr);
}

TEST_F(GameContentTest, AFirstStartWritesOnlyTheAuthoredStartingState) {
    Boot();
    auto& inventory = *WeaponInventory::Instance;
    for (WeaponData* weapon : inventory.GetAllWeaponData()) {
        // The -1 default tells a key that was never written from a saved 0. Both flags must be
        // present in the store even when they are off.
        EXPECT_EQ(sqlite->GetInt(weapon->UnlockSaveKey(), -1), weapon->InitiallyUnlocked ? 1 : 0) << weapon->Name();
        EXPECT_EQ(sqlite->GetInt(weapon->BuySaveKey(), -1), weapon->InitiallyBought ? 1 : 0) << weapon->Name();
        EXPECT_EQ(sqlite->GetString(weapon->AttachmentsNewSaveKey()), R"({"Items":[]})");
        // The tier gets no key at a first start. The wallet below behaves the same way: its
        // balance comes from StartingAmount and no key is written until it changes.
        EXPECT_FALSE(sqlite->HasKey(weapon->UpgradeSaveKey()));
    }
    EXPECT_EQ(sqlite->GetString("Pistol_Warden_AttachmentEquippedStr"), R"({"Items":["Laser_Red"]})");
    Currency& cash = *CurrencyManager::Instance->CashCurrency();
    EXPECT_EQ(cash.CurrencyInAccount, cash.StartingAmount);
    EXPECT_FALSE(sqlite->HasKey(cash.SaveKey()));
    // No character has been chosen yet, so the manager falls back on its default one.
    EXPECT_EQ(PlayerManager::Instance->CurrenlyEquippedCharacter(), PlayerManager::Instance->m_DefaultCharacter.Get());
}

TEST_F(GameContentTest, ARestartFromTheStoreFileReproducesEveryFlagTierEquipAndBalance) {
    Boot();
    auto& inventory = *WeaponInventory::Instance;
    Currency& cash = *CurrencyManager::Instance->CashCurrency();
    Currency& stars = *CurrencyManager::Instance->StarCurrency();

    // A session of play: buy and equip a pistol, upgrade the starter pistol through two reward tiers,
    // grant a rifle, earn a character with cards and dress it.
    WeaponData& kestrel = Get<WeaponData>("Pistol_Kestrel");
    // The starting cash plus 5000 has to cover the pistol's price, or the ASSERT on the next line
    // ends the test. Raise the amount if the authored price grows beyond it.
    cash.AddToAccount(5000, Currency::FlowType::LevelCompleted, "Mission");
    ASSERT_TRUE(cash.DeductFromAccount(kestrel.Price, Currency::FlowType::PurchasedSomething, "Bought_Weapon"));
    // Payment and ownership are separate steps: the deduct above touches only the wallet, and
    // these two flags are what the weapon saves.
    kestrel.SetUnlocked(true);
    kestrel.SetBuyState(true);
    ASSERT_TRUE(inventory.EquipWeapon(&kestrel));
    WeaponData& warden = Get<WeaponData>("Pistol_Warden");
    // Seven upgrades take the pistol past tier 6, whose reward swaps its laser. Each one must
    // succeed, so the authored weapon needs enough tiers for all seven.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(warden.Upgrade());
    Get<WeaponData>("Rifle_Marauder").UnlockAsReward();
    Get<WeaponData>("Rifle_Marauder").SetOffered(2);
    Get<WeaponData>("Rifle_Halberd").UnlockAttachment(&Get<Dorvane::Data::AttachmentData>("Grip_Angled"), true);
    stars.AddToAccount(15, Currency::FlowType::RewardedAd, "Free_Stars");

    PlayerData& okafor = Get<PlayerData>("Officer_Okafor");
    // Adds exactly the authored number of cards, which is already enough to unlock the character.
    // The upgrade and the skin below build on that, hence the ASSERT.
    okafor.AddCards(okafor.TotalCardsNeededToUnlock, "Chest");
    ASSERT_TRUE(okafor.Unlocked());
    okafor.Upgrade();
    // Index 1 relies on the character having at least two skins, which the content test above
    // demands of each character.
    okafor.Skins[1]->UnlockAsReward(true);
    okafor.EquipSkin(okafor.Skins[1].Get());
    PlayerManager::Instance->EquipCharacter(&okafor);

    // Must be taken before Relaunch(), which destroys the assets it reads. The two checks on
    // lasers show that the snapshot holds real changes, so the final comparison is not between two
    // untouched states.
    const auto before = Progress();
    EXPECT_EQ(before.at("equipped Pistol"), "Pistol_Kestrel");
    EXPECT_EQ(before.at("weapon Pistol_Warden Laser_Green"), "UE-");  // the tier-6 reward replaced the red laser
    EXPECT_EQ(before.at("weapon Pistol_Warden Laser_Red"), "U--");

    Relaunch();
    EXPECT_EQ(Progress(), before);
}

}  // namespace
}  // namespace progression_test
