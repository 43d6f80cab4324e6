/*
 * Chooses the weapons a level needs and keeps one asset handle per weapon, so a template shared by
 * two missions in a row stays loaded. StartWeaponPreload compares the new wish list with
 * LoadedWeapons, releases what dropped out and starts LoadRoutine, which awaits the rest one by
 * one. The handles map is the shared state: an entry exists from the moment a load starts, and
 * IsLoaded and LoadedTemplate read their answers from it. Failures go into a separate map, which
 * Status reads once the routine has ended.
 */
#include "game/flow/WeaponLoadHelper.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "game/flow/LevelManager.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"

#include <algorithm>

namespace Dorvane {

using Data::WeaponClass;
using Data::WeaponData;
using Data::WeaponInventory;

WeaponLoadHelper* WeaponLoadHelper::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.WeaponLoadHelper", [] { WeaponLoadHelper::Instance = nullptr; }};
}  // namespace

void WeaponLoadHelper::Reflect(engine::TypeBuilder<WeaponLoadHelper>& t) {
    t.Field("m_OnlyLoadFirstWeapon", &WeaponLoadHelper::m_OnlyLoadFirstWeapon);
    t.Field("m_LoadSelected", &WeaponLoadHelper::m_LoadSelected);
}

void WeaponLoadHelper::Awake() { Instance = this; }

// Each handle still in the map is one load this component owns, so all are given back here.
// Instance is cleared only if it still points here, so a newer helper that has taken the place
// stays registered.
void WeaponLoadHelper::OnDestroy() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    for (auto& [weapon, handle] : handles) assets.Release(handle);
    handles.clear();
    if (Instance == this) Instance = nullptr;
}

std::vector<WeaponData*> WeaponLoadHelper::WantedWeapons(const LevelData& level) const {
    std::vector<WeaponData*> wanted;
    const WeaponInventory* inventory = WeaponInventory::Instance;
    // Gives null when there is no inventory; nulls may enter the list freely because they are all
    // stripped at the end.
    auto equipped = [inventory](WeaponClass weaponClass) {
        return inventory ? inventory->GetEquippedWeaponOfType(weaponClass) : nullptr;
    };
    if (level.IsBonusLevel) {
        wanted.push_back(level.BonusWeaponData.Get());
    } else if (m_OnlyLoadFirstWeapon) {
        std::optional<WeaponClass> only;
        if (level.WeaponClasses.size() == 1) only = level.WeaponClasses.front();
        else if (!level.WeaponClasses.empty()) only = level.WeaponClasses.front();
        // The saved selection counts only for a class the level allows: a stale or foreign class would
        // hand the player a forbidden weapon, or none at all.
        if (m_LoadSelected && level.WeaponClasses.size() > 1) {
            // With classes A and B allowed and B saved as selected, B replaces the default A; a
            // saved C is ignored and A stays.
            const WeaponClass selected = WeaponInventory::GetSelectedWeaponClass();
            if (std::find(level.WeaponClasses.begin(), level.WeaponClasses.end(), selected) != level.WeaponClasses.end()) only = selected;
        }
        if (only) wanted.push_back(equipped(*only));
    } else {
        for (WeaponClass weaponClass : level.WeaponClasses) wanted.push_back(equipped(weaponClass));
    }
    WeaponData* special = level.SpecialWeaponData.Get();
    // The special weapon may already be in the list as an equipped one. Adding it twice would put
    // it twice into LoadedWeapons, since the merge in StartWeaponPreload relies on distinct
    // entries to stay simple.
    if (special && std::find(wanted.begin(), wanted.end(), special) == wanted.end()) wanted.push_back(special);
    // LoadRoutine dereferences each entry unchecked, so no null may leave this function.
    std::erase(wanted, nullptr);
    return wanted;
}

void WeaponLoadHelper::StartWeaponPreload() {
    // Lowered before anything else, because CheckCompletion only ever raises it.
    AllWeaponsLoadedToMemory = false;
    const LevelManager* levels = LevelManager::Instance;
    const LevelData* level = levels ? levels->GetCurrentLevelData() : nullptr;
    const std::vector<WeaponData*> wanted = level ? WantedWeapons(*level) : std::vector<WeaponData*>{};

    engine::AssetSystem& assets = engine::Assets(GetWorld());
    // Walks backwards so that erasing entry i shifts only entries already visited.
    for (std::size_t i = LoadedWeapons.size(); i-- > 0;) {
        WeaponData* weapon = LoadedWeapons[i];
        if (std::find(wanted.begin(), wanted.end(), weapon) != wanted.end()) continue;
        if (auto it = handles.find(weapon); it != handles.end()) {
            assets.Release(it->second);
            handles.erase(it);
        }
        failed.erase(weapon);
        LoadedWeapons.erase(LoadedWeapons.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (WeaponData* weapon : wanted)
        if (std::find(LoadedWeapons.begin(), LoadedWeapons.end(), weapon) == LoadedWeapons.end()) LoadedWeapons.push_back(weapon);

    // Forgets failures of kept weapons too, so a weapon that failed for the last mission is tried
    // again for this one.
    failed.clear();
    // A preload that is still running is replaced: its loads under way are picked up by their handles.
    StopRoutine(routine);
    // Set before the routine starts: should the routine run to its end inside StartRoutine,
    // setting it afterwards would leave the preload marked as running.
    loading = true;
    routine = StartRoutine(LoadRoutine());
    // Completes at once when nothing has to be loaded: an empty list counts as all loaded, and so
    // does a list of kept weapons already in memory.
    CheckCompletion();
}

engine::Routine WeaponLoadHelper::LoadRoutine() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    for (std::size_t i = 0; i < LoadedWeapons.size(); ++i) {
        WeaponData* weapon = LoadedWeapons[i];
        if (IsLoaded(weapon) || failed.count(weapon)) {
            CheckCompletion();
            continue;
        }
        if (!weapon->WeaponRef.IsSet()) {
            engine::log::Warning("{}: WeaponRef: not set; the weapon is not preloaded", weapon->SourceFile());
            failed[weapon] = true;
            continue;
        }
        auto it = handles.find(weapon);
        // The handle is stored before the wait, so a preload that replaces this one finds it and
        // awaits the same load instead of starting a second.
        if (it == handles.end()) it = handles.emplace(weapon, assets.LoadAsync<engine::ObjectTemplate>(weapon->WeaponRef.key)).first;
        // A local copy, because the map entry is erased below while the handle is still needed for
        // its error and release.
        const engine::AsyncOperationHandle<engine::ObjectTemplate> handle = it->second;
        co_await handle;
        if (handle.Succeeded()) {
            CheckCompletion();
        } else {
            engine::log::Error("{}: WeaponRef \"{}\" did not load: {}", weapon->SourceFile(), weapon->WeaponRef.key, handle.Error());
            failed[weapon] = true;
            assets.Release(handle);
            // Without the erase, a later preload would find the released handle and await it
            // instead of loading afresh.
            handles.erase(weapon);
        }
    }
    CheckCompletion();
    // Cleared only after the last weapon has been tried and the flag brought up to date, so
    // whoever sees the preload finished also sees its final result.
    loading = false;
}

bool WeaponLoadHelper::IsLoaded(const WeaponData* weapon) const {
    auto it = handles.find(weapon);
    return it != handles.end() && it->second.Result() != nullptr;
}

// One failed weapon keeps AllWeaponsLoadedToMemory false for the whole preload, so a caller that
// waits on the flag alone must also watch IsPreloadFinished.
void WeaponLoadHelper::CheckCompletion() {
    if (std::all_of(LoadedWeapons.begin(), LoadedWeapons.end(), [this](const WeaponData* w) { return IsLoaded(w); }))
        AllWeaponsLoadedToMemory = true;
}

engine::ObjectTemplate* WeaponLoadHelper::LoadedTemplate(const WeaponData* weapon) const {
    auto it = handles.find(weapon);
    return it == handles.end() ? nullptr : it->second.Result();
}

WeaponLoadHelper::PreloadStatus WeaponLoadHelper::Status() const {
    // The order matters: a failure noted midway stays hidden until the routine ends, and it then
    // outranks the loaded flag. Idle is left for a helper that has not preloaded yet.
    if (loading) return PreloadStatus::Loading;
    if (!failed.empty()) return PreloadStatus::Failed;
    return AllWeaponsLoadedToMemory ? PreloadStatus::Loaded : PreloadStatus::Idle;
}

bool WeaponLoadHelper::HasFailed(const WeaponData* weapon) const { return failed.count(weapon) > 0; }

}  // namespace Dorvane
