/*
 * Checks how weapons are equipped, offered and unlocked, by loading small JSON assets and
 * comparing results with the saved values in the store. The fixture writes the assets first. Each
 * test then fetches the inventory and the weapons by name, so pointer comparison is enough to tell
 * which weapon came back. Equipping is checked through the saved index, offering through
 * per-weapon counts, and unlocking through a component that reads a fixed number of completed
 * levels.
 */
#include "ProgressionTestSupport.h"

#include "engine/core/Scene.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/WeaponInventory.h"
#include "game/progression/WeaponUnlocker.h"

namespace progression_test {
namespace {

using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;

// Stands in for the real level progress: the completed count is whatever the test passes in, and
// the other answers are constants.
class FixedLevelProgress final : public Dorvane::ILevelProgress {
public:
    explicit FixedLevelProgress(int count) : completed(count) {}
    int TotalLevelCompleted() const override { return completed; }
    std::optional<WeaponClass> CurrentLevelFirstWeaponClass() const override { return WeaponClass::Rifle; }
    float EnemyHealthMultiplierRelativeToFirstWorld() const override { return 1.0f; }
    int completed;
};

class WeaponInventoryTest : public ProgressionTest {
protected:
    // The files must exist before the first Get, so they are written while the fixture is built.
    // Gun is listed in the set but not written here; it has to come from the base fixture.
    WeaponInventoryTest() {
        // Gun2 unlocks at level 5 and Gun3 at level 6, so a count of 5 separates them. Stray
        // unlocks at 0 but is in no set.
        for (const auto& [id, unlocksAt] : {std::pair{"Gun2", 5}, std::pair{"Gun3", 6}, std::pair{"Stray", 0}})
            Write(std::string("assets/weapons/") + id + ".json",
                  std::string(R"({"$type": "WeaponData", "Class": "Rifle", "UniqueName": ")") + id + R"(", "UnlocksAtLevel": )" +
                      std::to_string(unlocksAt) + R"(, "Stats": [{"Price": 0}]})");
        Write("assets/WeaponInventory.json", R"({"$type": "WeaponInventory",
            "Set": [{"Class": "Rifle", "Weapons": ["Gun", "Gun2", "Gun3"], "DefaultEquipIndex": 1}],
            "WeaponRewardSchedule": [5, 10], "WeaponRewardOrder": ["Gun", "Gun2", "Gun3"]})");
    }
    WeaponInventory& Inventory() { return Get<WeaponInventory>("WeaponInventory"); }
    WeaponData& Weapon(const std::string& id) { return Get<WeaponData>(id); }
};

TEST_F(WeaponInventoryTest, EquippedIndexResolvesDefaultsEndsAndNegatives) {
    WeaponInventory& inventory = Inventory();
    EXPECT_EQ(inventory.GetEquippedWeaponOfType(WeaponClass::Rifle), &Weapon("Gun2"));  // nothing saved: default 1

    EXPECT_TRUE(inventory.EquipWeapon(&Weapon("Gun")));
    // The fallback of -9 is no valid index, so reading 0 proves that Gun's index was really saved.
    EXPECT_EQ(store.GetInt("Rifle_equipped_id", -9), 0);
    store.SetInt("Rifle_equipped_id", 9);
    EXPECT_EQ(inventory.GetEquippedWeaponOfType(WeaponClass::Rifle), &Weapon("Gun3"));  // past the end: the last
    store.SetInt("Rifle_equipped_id", -1);
    EXPECT_EQ(inventory.GetEquippedWeaponOfType(WeaponClass::Rifle), nullptr);
    EXPECT_EQ(inventory.GetEquippedWeaponOfType(WeaponClass::Sniper), nullptr);  // no set

    // Index 2 is saved first so that a refused equip which still wrote something would show as a
    // changed value.
    store.SetInt("Rifle_equipped_id", 2);
    EXPECT_FALSE(inventory.EquipWeapon(&Weapon("Stray")));  // not in the set: refused, the equip stays
    EXPECT_EQ(store.GetInt("Rifle_equipped_id", -9), 2);
    // A class value cast from 7 puts the number itself in the key, where Rifle puts its name.
    EXPECT_EQ(WeaponInventory::GetWeaponEquipSaveKey(static_cast<WeaponClass>(7)), "7_equipped_id");
}

TEST_F(WeaponInventoryTest, RewardScheduleRotatesThroughWeaponsNotBought) {
    WeaponInventory& inventory = Inventory();
    // Starts as a real weapon, so the null afterwards shows that a refused call clears the output.
    WeaponData* offered = &Weapon("Gun");
    EXPECT_FALSE(inventory.TryGetCurrentUnlockWeapon(4, offered));
    EXPECT_EQ(offered, nullptr);

    // The weapon offered least often comes next. With counts Gun 2, Gun2 0, Gun3 0 it is Gun2; at
    // 2, 1, 0 it is Gun3; at 2, 1, 1 the tie goes to Gun2, which stands earlier in the reward
    // order.
    Weapon("Gun").SetOffered(2);
    ASSERT_TRUE(inventory.TryGetCurrentUnlockWeapon(5, offered));
    EXPECT_EQ(offered, &Weapon("Gun2"));
    Weapon("Gun2").SetOffered(1);
    inventory.TryGetCurrentUnlockWeapon(5, offered);
    EXPECT_EQ(offered, &Weapon("Gun3"));
    Weapon("Gun3").SetOffered(1);
    inventory.TryGetCurrentUnlockWeapon(10, offered);
    EXPECT_EQ(offered, &Weapon("Gun2"));  // equal counts keep the order

    // With everything bought, level 10 still counts as a reward level, so the call returns true
    // but has no weapon to give. Callers must check both.
    for (const char* id : {"Gun", "Gun2", "Gun3"}) Weapon(id).SetBuyState(true);
    EXPECT_TRUE(inventory.TryGetCurrentUnlockWeapon(10, offered));
    EXPECT_EQ(offered, nullptr);
}

TEST_F(WeaponInventoryTest, UnlockerUnlocksEachReachedWeaponOnce) {
    Inventory();
    FixedLevelProgress progress(5);
    // The progress source has to be set before the component is added, because the unlocker reads
    // it as it wakes.
    Dorvane::ProgressionLinks::SetLevelProgress(&progress);
    engine::World& world = GameWorld();
    world.SetActiveScene(world.CreateScene("Menu"));

    auto* unlocker = world.CreateObject("Unlocker").AddComponent<Dorvane::Data::WeaponUnlocker>();  // wakes at once
    EXPECT_TRUE(Weapon("Gun").Unlocked());
    EXPECT_TRUE(Weapon("Gun2").Unlocked());
    EXPECT_FALSE(Weapon("Gun3").Unlocked());
    EXPECT_FALSE(Weapon("Stray").Unlocked());  // not in the inventory

    std::vector<std::string> unlocked;
    // The handler reads the saved flag during the event, so "Gun3=1" shows the unlock was stored
    // before listeners were told.
    auto subscription = unlocker->WeaponUnlockEvent.Subscribe([&](WeaponData& w) {
        unlocked.push_back(w.UniqueName + "=" + std::to_string(store.GetInt(w.UnlockSaveKey())));
    });
    EXPECT_EQ(unlocker->UnlockReachedWeapons(5), 0);  // already unlocked: nothing raised again
    EXPECT_EQ(unlocker->UnlockReachedWeapons(6), 1);
    EXPECT_EQ(unlocked, std::vector<std::string>{"Gun3=1"});
}

}  // namespace
}  // namespace progression_test
