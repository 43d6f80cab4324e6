/*
 * Builds the weapon loadout, creates a copy of each weapon under this object and tracks which one
 * is equipped. Init either makes the copies at once from templates already in memory or starts
 * PreloadRoutine to load them over several frames. Both ways fill loadedWeapons, whose positions
 * are the indices Equip takes, and point each data asset's Weapon at its copy. Equip then shows
 * one copy, hides the previous one and raises OnWeaponEquipped.
 */
#include "game/player/kit/Inventory.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/WeaponLoadHelper.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "game/progression/WeaponInventory.h"

#include <algorithm>
#include <string>

namespace Tessaly::Brackwell {

using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;

void Inventory::Reflect(engine::TypeBuilder<Inventory>& t) {
    t.Field("DefaultLoadout", &Inventory::DefaultLoadout)
        .Field("m_LoadSingle", &Inventory::m_LoadSingle)
        .Field("m_LoadSelected", &Inventory::m_LoadSelected);
}

// Returns weapon data and creates nothing. The result is empty without a WeaponInventory, and in
// single mode also when there is no current level or it lists no classes.
std::vector<WeaponData*> Inventory::GetCurrentLoadout() const {
    std::vector<WeaponData*> loadout;
    const WeaponInventory* weapons = WeaponInventory::Instance;
    if (!weapons) return loadout;
    if (m_LoadSingle) {
        const Dorvane::LevelManager* levels = Dorvane::LevelManager::Instance;
        const Dorvane::LevelData* level = levels ? levels->GetCurrentLevelData() : nullptr;
        if (!level || level->WeaponClasses.empty()) return loadout;
        WeaponClass chosen = level->WeaponClasses.front();
        if (m_LoadSelected) {
            const WeaponClass stored = WeaponInventory::GetSelectedWeaponClass();
            // The stored class counts only if the level lists it. For a level with Rifle and
            // Sniper, a stored Sniper is used, while a stored Pistol falls back to Rifle, the
            // first entry.
            if (std::find(level->WeaponClasses.begin(), level->WeaponClasses.end(), stored) != level->WeaponClasses.end()) chosen = stored;
        }
        if (WeaponData* weapon = weapons->GetEquippedWeaponOfType(chosen)) loadout.push_back(weapon);
        return loadout;
    }
    // This order fixes the indices. A class with nothing equipped leaves no gap: with just a
    // pistol and a sniper, the sniper gets index 1.
    for (WeaponClass weaponClass : {WeaponClass::Pistol, WeaponClass::Rifle, WeaponClass::Sniper, WeaponClass::Special})
        if (WeaponData* weapon = weapons->GetEquippedWeaponOfType(weaponClass)) loadout.push_back(weapon);
    return loadout;
}

// The memory path takes its weapons from the loader's list, the other path from GetCurrentLoadout.
void Inventory::Init(WeaponData* equippedAtStart) {
    m_FetchLoadoutFromWeaponInventory = true;
    const Dorvane::WeaponLoadHelper* loader = Dorvane::WeaponLoadHelper::Instance;
    if (loader && loader->AllWeaponsLoadedToMemory) {
        InstantiateWeapons();
    } else {
        loadedWeapons = GetCurrentLoadout();
        StartRoutine(PreloadRoutine(loadedWeapons));
    }
    // On the preload path the copies may not exist yet, so this records the choice and raises the
    // event; PreloadRoutine equips again once they do. A null or unlisted weapon gives -1, which
    // Equip turns into 0.
    Equip(GetIndexOf(equippedAtStart));
}

// Expects a copy that has a WeaponBehaviour; both callers check first. Copies start hidden, and
// Equip shows the chosen one.
void Inventory::SetUpCopy(WeaponData& data, engine::SceneObject& copy) {
    data.Weapon = copy.GetComponent<WeaponBehaviour>();
    copy.SetLayerRecursively(kFirstPersonLayer);
    copy.SetActive(false);
}

// Uses the loader without a null check, so call it only after Init's test that the loader exists
// and has finished loading.
void Inventory::InstantiateWeapons() {
    const Dorvane::WeaponLoadHelper* loader = Dorvane::WeaponLoadHelper::Instance;
    loadedWeapons.clear();
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    for (WeaponData* data : loader->LoadedWeapons) {
        if (!data) continue;
        engine::ObjectTemplate* source = loader->LoadedTemplate(data);
        engine::Placement underInventory;
        underInventory.parent = &GetObject();
        engine::SceneObject* copy = source ? assets.Instantiate(*source, underInventory) : nullptr;
        // Covers both a missing template and a template without a weapon. Only the second leaves a
        // copy behind to destroy.
        if (!copy || !copy->GetComponent<WeaponBehaviour>()) {
            engine::log::Error("{}: Inventory: the weapon '{}' has no loaded template with a weapon; it is left out of the loadout",
                               GetObject().Path(), data->UniqueName);
            if (copy) GetWorld().Destroy(*copy);
            failedWeapons.push_back(data);
            continue;
        }
        copy->SetName(data->DisplayName);
        SetUpCopy(*data, *copy);
        loadedWeapons.push_back(data);
    }
    PreloadingComplete = true;
}

// Takes the list by value, so the routine keeps its own across the waits. Failed weapons are
// removed from loadedWeapons and listed in failedWeapons.
engine::Routine Inventory::PreloadRoutine(std::vector<WeaponData*> weapons) {
    PreloadingComplete = false;
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    std::vector<std::pair<WeaponData*, engine::AsyncOperationHandle<engine::SceneObject>>> handles;
    // Requests every weapon before waiting on any, so no load has to wait for the one before it.
    for (WeaponData* data : weapons) handles.emplace_back(data, assets.InstantiateAsync(data->WeaponRef.key, &GetObject()));
    co_await engine::NextFrame{};
    // The reference to handles stays valid between frames because both live in the routine's own
    // state. With no handles the test is true at once.
    auto allDone = [&handles] {
        return std::all_of(handles.begin(), handles.end(), [](const auto& entry) { return entry.second.IsDone(); });
    };
    co_await engine::Until(allDone);

    for (auto& [data, handle] : handles) {
        engine::SceneObject* copy = handle.Succeeded() ? handle.Result() : nullptr;
        if (copy && copy->GetComponent<WeaponBehaviour>()) {
            SetUpCopy(*data, *copy);
            continue;
        }
        // Reported, never counted as loaded: the character would wait for ever on a weapon that is not there.
        engine::log::Error("{}: Inventory: the weapon '{}' could not be loaded from '{}' ({}); it is left out of the loadout",
                           GetObject().Path(), data->UniqueName, data->WeaponRef.key,
                           handle.Succeeded() ? std::string("the template has no weapon") : handle.Error());
        if (copy) GetWorld().Destroy(*copy);
        failedWeapons.push_back(data);
        // Later weapons move down one place, so an index taken before this may now mean another
        // weapon.
        loadedWeapons.erase(std::remove(loadedWeapons.begin(), loadedWeapons.end(), data), loadedWeapons.end());
    }
    // Set even if every weapon failed, so completion does not mean the loadout has weapons. The
    // final Equip follows a frame later.
    PreloadingComplete = true;
    co_await engine::NextFrame{};
    if (loadedWeapons.empty()) {
        equipped = nullptr;
        equippedIndex = -1;
        co_return;
    }
    // Shows the copy that now exists (of the weapon equipped by now); a weapon that was left out gives its
    // place to the first one.
    const int index = GetIndexOf(equipped.Get());
    // The index was looked up afresh by weapon: a choice at index 2 sits at 1 once the first
    // weapon has been dropped. Clearing both fields makes Equip start with nothing to hide.
    equippedIndex = -1;
    equipped = nullptr;
    Equip(index < 0 ? 0 : index);
}

// A negative index means the first weapon, while one past the end changes nothing and returns the
// current weapon. Choosing the weapon already equipped still raises the event.
WeaponData* Inventory::Equip(int index) {
    if (loadedWeapons.empty()) return equipped.Get();
    if (index < 0) index = 0;
    if (index >= static_cast<int>(loadedWeapons.size())) return equipped.Get();
    // Must run before equipped changes, since GetEquippedWeapon reads it; otherwise the old copy
    // would stay visible.
    if (WeaponBehaviour* current = GetEquippedWeapon()) current->GetObject().SetActive(false);
    equippedIndex = index;
    equipped = loadedWeapons[static_cast<std::size_t>(index)];
    if (WeaponBehaviour* weapon = GetEquippedWeapon()) weapon->GetObject().SetActive(true);
    OnWeaponEquipped.Raise(equipped.Get());
    return equipped.Get();
}

// Returns -1 for null, for an empty loadout and for a weapon that is not in it.
int Inventory::GetIndexOf(const WeaponData* weaponData) const {
    if (!weaponData || loadedWeapons.empty()) return -1;
    const auto it = std::find(loadedWeapons.begin(), loadedWeapons.end(), weaponData);
    return it == loadedWeapons.end() ? -1 : static_cast<int>(it - loadedWeapons.begin());
}

// Goes through the data asset to its copy, so it is null while an equipped weapon has no copy yet.
WeaponBehaviour* Inventory::GetEquippedWeapon() const {
    const WeaponData* data = equipped.Get();
    return data ? dynamic_cast<WeaponBehaviour*>(data->Weapon.Get()) : nullptr;
}

// Wraps backwards: of three weapons, index 0 leads to 2. With nothing equipped, -1 also leads to
// the last one.
int Inventory::GetLastIndex() const {
    const int count = static_cast<int>(loadedWeapons.size());
    if (count == 0) return -1;
    const int index = equippedIndex - 1;
    return index < 0 ? count - 1 : index;
}

// Wraps forwards: of three weapons, index 2 leads to 0. With nothing equipped, -1 leads to 0.
int Inventory::GetNextIndex() const {
    const int count = static_cast<int>(loadedWeapons.size());
    if (count == 0) return -1;
    const int index = equippedIndex + 1;
    return index > count - 1 ? 0 : index;
}

void Inventory::OnDestroy() {
    // The data assets outlive the mission: they must not point at destroyed copies.
    for (WeaponData* data : loadedWeapons)
        if (data) data->Weapon = nullptr;
}

}  // namespace Tessaly::Brackwell
