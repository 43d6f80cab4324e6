// The mission's loadout: which weapons it holds, how their copies are made (loaded now or already in
// memory), index cycling and equipping, and a copy that fails to load.
#include "ActionFixture.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/WeaponLoadHelper.h"

namespace {

using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;
using Tessaly::Brackwell::Inventory;
using Tessaly::Brackwell::WeaponBehaviour;
using kit_test::ActionFixture;

// Sets up inventories on an empty holder and checks them against the current level's weapon
// classes, the stored selection and the shared weapon data. The loadout can be asked for without
// Init(); Init() then picks the start weapon and makes the copies, which may arrive some frames
// later, so tests wait for PreloadingComplete before using indices. Each copy is referenced from
// its WeaponData, an asset that outlives the inventory, so tests that change an asset have to put
// it back.
class InventoryTest : public ActionFixture {
protected:
    // Leaves Init() to the caller, so that a test can first set the level, the latency or the
    // preferences that Init() depends on.
    Inventory& Bare(bool single = true) {
        engine::SceneObject& holder = h->GetWorld().CreateObject("WeaponHolder");
        Inventory* made = holder.AddComponent<Inventory>();
        made->m_LoadSingle = single;
        return *made;
    }
};

TEST_F(InventoryTest, TheLoadoutIsTheLevelsClassOrTheStoredOneWhenTheLevelAllowsIt) {
    struct Case {
        std::vector<WeaponClass> classes;
        int stored;  // -1: nothing stored
        WeaponClass expected;
    };
    Inventory& inv = Bare();
    // The stored numbers stand for classes: 1 is the rifle and 3 the special weapon. A stored
    // class counts when the level lists it, so 1 on a pistol-only level still gives the pistol.
    // With nothing stored the pistol wins wherever it is listed, even in second place, and
    // otherwise the level's first class is taken.
    for (const Case& c : {Case{{WeaponClass::Pistol}, 1, WeaponClass::Pistol},
                          Case{{WeaponClass::Pistol, WeaponClass::Rifle}, 1, WeaponClass::Rifle},
                          Case{{WeaponClass::Rifle, WeaponClass::Pistol}, -1, WeaponClass::Pistol},
                          Case{{WeaponClass::Rifle, WeaponClass::Sniper}, -1, WeaponClass::Rifle},
                          Case{{WeaponClass::Sniper, WeaponClass::Special}, 3, WeaponClass::Special}}) {
        // Cleared for each case, or the value stored by the one before would decide a case that
        // expects nothing stored.
        engine::PlayerPrefs::DeleteKey(WeaponInventory::kSelectedWeaponClassKey);
        if (c.stored >= 0) engine::PlayerPrefs::SetInt(WeaponInventory::kSelectedWeaponClassKey, c.stored);
        CurrentLevel().WeaponClasses = c.classes;
        EXPECT_EQ(inv.GetCurrentLoadout(), std::vector<WeaponData*>{Equipped(c.expected)})
            << "stored " << c.stored << ", first class " << static_cast<int>(c.classes.front());
    }
    // With this off the stored rifle is ignored, although the level allows it.
    inv.m_LoadSelected = false;
    engine::PlayerPrefs::SetInt(WeaponInventory::kSelectedWeaponClassKey, 1);
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    EXPECT_EQ(inv.GetCurrentLoadout(), std::vector<WeaponData*>{Equipped(WeaponClass::Pistol)});
    // Without the single-weapon limit all four weapons are returned, even though the level lists
    // just two classes.
    inv.m_LoadSingle = false;
    EXPECT_EQ(inv.GetCurrentLoadout(), (std::vector<WeaponData*>{Equipped(WeaponClass::Pistol), Equipped(WeaponClass::Rifle),
                                                                  Equipped(WeaponClass::Sniper), Equipped(WeaponClass::Special)}));
}

TEST_F(InventoryTest, PreloadedCopiesAreHiddenOnTheFirstPersonLayerAndOnlyTheEquippedOneShows) {
    // The delay keeps the copies pending when Init() returns, which makes the state checked next
    // observable: a weapon is equipped but has no object yet.
    h->Assets().SetLatency(2);
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    Inventory& inv = Bare(false);
    WeaponData* rifle = Equipped(WeaponClass::Rifle);
    inv.Init(rifle);
    EXPECT_FALSE(inv.PreloadingComplete);
    EXPECT_EQ(inv.GetEquipped(), rifle) << "equipped before its copy exists";
    EXPECT_EQ(inv.GetEquippedWeapon(), nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return inv.PreloadingComplete; }, 60));
    h->Step(2);
    ASSERT_EQ(inv.GetLoadoutSize(), 4);
    for (WeaponData* data : inv.LoadedWeapons()) {
        auto* weapon = dynamic_cast<WeaponBehaviour*>(data->Weapon.Get());
        ASSERT_NE(weapon, nullptr) << data->UniqueName;
        EXPECT_EQ(weapon->GetObject().Parent(), &inv.GetObject());
        EXPECT_EQ(weapon->GetObject().Layer(), Inventory::kFirstPersonLayer);
        for (engine::SceneObject* child : weapon->GetObject().Children()) EXPECT_EQ(child->Layer(), Inventory::kFirstPersonLayer);
        EXPECT_EQ(weapon->GetObject().ActiveSelf(), data == rifle) << data->UniqueName;
    }
    // Index 0 is the pistol, so this is a real switch: the rifle's copy is hidden and the other
    // one shown.
    inv.Equip(0);
    EXPECT_FALSE(rifle->Weapon->GetObject().ActiveSelf());
    EXPECT_TRUE(inv.GetEquippedWeapon()->GetObject().ActiveSelf());
}

TEST_F(InventoryTest, WeaponsAlreadyInMemoryAreCopiedAtOnceAndNamedForTheirData) {
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Sniper};
    auto* loader = h->GetWorld().CreateObject("Loader").AddComponent<Dorvane::WeaponLoadHelper>();
    // Has to finish before Init(). With the weapons in memory Init() makes the copies within the
    // call, which is why PreloadingComplete is checked without a step.
    loader->StartWeaponPreload();
    ASSERT_TRUE(h->RunUntil([&] { return loader->AllWeaponsLoadedToMemory; }, 120));
    Inventory& inv = Bare();
    inv.Init(nullptr);
    EXPECT_TRUE(inv.PreloadingComplete);
    ASSERT_EQ(inv.LoadedWeapons(), loader->LoadedWeapons);
    EXPECT_EQ(inv.GetEquippedIndex(), 0) << "a start weapon outside the loadout equips the first";
    for (WeaponData* data : inv.LoadedWeapons()) {
        ASSERT_NE(data->Weapon.Get(), nullptr);
        EXPECT_EQ(data->Weapon->GetObject().Name(), data->DisplayName);
        EXPECT_EQ(data->Weapon->GetObject().Layer(), Inventory::kFirstPersonLayer);
    }
    EXPECT_TRUE(inv.GetEquippedWeapon()->GetObject().ActiveSelf());
}

TEST_F(InventoryTest, IndicesWrapAndEquipTakesNegativeAsZeroAndIgnoresPastTheEnd) {
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    Inventory& inv = Bare(false);
    inv.Init(Equipped(WeaponClass::Sniper));
    ASSERT_TRUE(h->RunUntil([&] { return inv.PreloadingComplete; }, 60));
    ASSERT_EQ(inv.GetLoadoutSize(), 4);
    int raised = 0;
    // Subscribed after preloading, so the counter covers just the Equip() calls below and not the
    // start weapon.
    auto token = inv.OnWeaponEquipped.Subscribe([&](WeaponData*) { ++raised; });
    inv.Equip(3);
    // With four weapons the index after 3 wraps to 0. From index 0 the previous one wraps to 3.
    EXPECT_EQ(inv.GetNextIndex(), 0);
    EXPECT_EQ(inv.GetLastIndex(), 2);
    inv.Equip(0);
    EXPECT_EQ(inv.GetLastIndex(), 3);
    EXPECT_EQ(inv.GetNextIndex(), 1);
    EXPECT_EQ(raised, 2);
    WeaponData* before = inv.Equip(2);
    // Returns the weapon still equipped rather than null, and raises no event.
    EXPECT_EQ(inv.Equip(5), before);
    EXPECT_EQ(inv.GetEquippedIndex(), 2);
    EXPECT_EQ(raised, 3) << "an index past the end changes nothing";
    inv.Equip(-3);
    EXPECT_EQ(inv.GetEquippedIndex(), 0);
    EXPECT_EQ(inv.GetIndexOf(nullptr), -1);
    const WeaponData outsider;
    // A valid pointer that is not in the loadout gives -1 as well, the same answer as null.
    EXPECT_EQ(inv.GetIndexOf(&outsider), -1);
}

TEST_F(InventoryTest, ACopyThatFailsIsReportedAndLeftOutAndDestroyClearsTheDataReferences) {
    engine::LogCapture log;
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    WeaponData* pistol = Equipped(WeaponClass::Pistol);
    WeaponData* rifle = Equipped(WeaponClass::Rifle);
    // The asset is shared with other tests, so its key is kept and put back once the failed load
    // has been checked.
    const std::string key = pistol->WeaponRef.key;
    pistol->WeaponRef.key = "Weapon_Missing";
    Inventory& inv = Bare(false);
    inv.Init(pistol);
    ASSERT_TRUE(h->RunUntil([&] { return inv.PreloadingComplete; }, 60));
    h->Step(2);
    EXPECT_EQ(inv.FailedWeapons(), std::vector<WeaponData*>{pistol});
    EXPECT_EQ(inv.GetIndexOf(pistol), -1) << "never counted as loaded";
    EXPECT_EQ(pistol->Weapon.Get(), nullptr);
    EXPECT_TRUE(log.Contains(pistol->UniqueName)) << "the failure names the weapon";
    // The failed pistol takes up no slot: the remaining weapons move up and the rifle, second in
    // the loadout, becomes index 0.
    EXPECT_EQ(inv.GetEquippedIndex(), 0);
    EXPECT_EQ(inv.GetEquipped(), rifle) << "the first weapon that loaded takes the failed one's place";
    ASSERT_NE(inv.GetEquippedWeapon(), nullptr);
    pistol->WeaponRef.key = key;

    h->GetWorld().DestroyImmediate(inv.GetObject());
    EXPECT_EQ(rifle->Weapon.Get(), nullptr) << "the shared data asset keeps no reference to a destroyed copy";
}

TEST_F(InventoryTest, AnEmptyLoadoutMakesEveryEquipANoOp) {
    CurrentLevel().WeaponClasses = {};
    Inventory& inv = Bare();
    inv.Init(nullptr);
    // Preloading has to complete even with nothing to load, or anything waiting for it would wait
    // forever.
    ASSERT_TRUE(h->RunUntil([&] { return inv.PreloadingComplete; }, 10));
    EXPECT_EQ(inv.Equip(0), nullptr);
    EXPECT_EQ(inv.GetEquippedIndex(), -1);
    // Wrapping by a size of zero would divide by zero, so the empty loadout needs its own answer,
    // -1.
    EXPECT_EQ(inv.GetNextIndex(), -1);
}

}  // namespace
