#pragma once
// The weapons the player can use in a mission and the one in hand. At Init it builds the loadout: the
// copies of every template the weapon loader already holds, or (while the loader is still busy) the
// equipped weapon of the level's class, loaded asynchronously. Each weapon's first-person copy lives
// under the inventory on the first-person layer; equipping shows the chosen copy and hides the last.
//
// A copy that fails to load is reported and left out of the loadout, so nothing waits for a weapon that
// will never exist; the preloading still completes.
#include "engine/assets/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/progression/WeaponData.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace Tessaly::Brackwell {

class Inventory final : public InventoryBehaviour {
    DORVANE_OBJECT(Inventory, InventoryBehaviour)

public:
    // The layer the first-person cameras draw the weapon on.
    static constexpr int kFirstPersonLayer = 9;

    std::vector<engine::Ref<Dorvane::Data::WeaponData>> DefaultLoadout;
    bool m_FetchLoadoutFromWeaponInventory = false;
    bool m_LoadSingle = true;
    bool m_LoadSelected = true;

    engine::Event<Inventory, Dorvane::Data::WeaponData*> OnWeaponEquipped;

    static void Reflect(engine::TypeBuilder<Inventory>& t);

    // ---- InventoryBehaviour ----
    int GetLastIndex() const override;
    int GetNextIndex() const override;
    Dorvane::Data::WeaponData* GetEquipped() const override { return equipped.Get(); }
    int GetEquippedIndex() const override { return equippedIndex; }
    void Init(Dorvane::Data::WeaponData* equippedAtStart) override;
    Dorvane::Data::WeaponData* Equip(int index) override;
    int GetIndexOf(const Dorvane::Data::WeaponData* weaponData) const override;
    WeaponBehaviour* GetEquippedWeapon() const override;
    int GetLoadoutSize() const override { return static_cast<int>(loadedWeapons.size()); }
    bool IsPreloadingComplete() const override { return PreloadingComplete; }

    // The weapons a mission brings, from the level's classes and the class chosen in the menu.
    std::vector<Dorvane::Data::WeaponData*> GetCurrentLoadout() const;
    const std::vector<Dorvane::Data::WeaponData*>& LoadedWeapons() const { return loadedWeapons; }
    // Weapons whose copy could not be made (left out of the loadout).
    const std::vector<Dorvane::Data::WeaponData*>& FailedWeapons() const { return failedWeapons; }

    void OnDestroy() override;

    bool PreloadingComplete = false;

private:
    void InstantiateWeapons();
    engine::Routine PreloadRoutine(std::vector<Dorvane::Data::WeaponData*> weapons);
    void SetUpCopy(Dorvane::Data::WeaponData& data, engine::SceneObject& copy);

    std::vector<Dorvane::Data::WeaponData*> loadedWeapons;
    std::vector<Dorvane::Data::WeaponData*> failedWeapons;
    engine::Ref<Dorvane::Data::WeaponData> equipped;
    int equippedIndex = -1;
};

}  // namespace Tessaly::Brackwell
