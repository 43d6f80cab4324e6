/*
 * Groups weapons into per-class sets and remembers the equipped one of each class as an integer
 * index in PlayerPrefs. Equipping turns a weapon into its position in its set, and reading turns
 * the saved position back into a weapon, both through the same key and the same set lookup. Since
 * a position and not an identity is saved, reordering or removing entries of a set changes what
 * existing saves equip. The reward choice is independent of this: it reads the schedule, the
 * reward order and each weapon's bought state.
 */
#include "game/progression/WeaponInventory.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ContentError.h"

#include <algorithm>

namespace Dorvane::Data {

void WeaponInventory::WeaponSet::Reflect(engine::TypeBuilder<WeaponSet>& t) {
    t.Field("Class", &WeaponSet::Class).Field("Weapons", &WeaponSet::Weapons).Field("DefaultEquipIndex", &WeaponSet::DefaultEquipIndex);
}

void WeaponInventory::Reflect(engine::TypeBuilder<WeaponInventory>& t) {
    t.Field("Set", &WeaponInventory::Set)
        .Field("WeaponRewardSchedule", &WeaponInventory::WeaponRewardSchedule)
        .Field("WeaponRewardOrder", &WeaponInventory::WeaponRewardOrder)
        .Field("m_AttachmentData", &WeaponInventory::m_AttachmentData)
        .Field("m_AttachmentEditor", &WeaponInventory::m_AttachmentEditor);
}

void WeaponInventory::OnEnable() { InitializeSingletonRuntime(this); }

// An entry must sit in the set of its own class because EquipWeapon searches the set of
// weapon->Class: a Rifle listed only under Pistol could not be equipped.
void WeaponInventory::CheckContent(std::vector<engine::ContentError>& problems) const {
    for (std::size_t s = 0; s < Set.size(); ++s) {
        const WeaponSet& set = Set[s];
        for (std::size_t w = 0; w < set.Weapons.size(); ++w) {
            const WeaponData* weapon = set.Weapons[w].Get();
            const std::string field = "Set[" + std::to_string(s) + "].Weapons[" + std::to_string(w) + "]";
            if (!weapon)
                problems.push_back(Problem(field, "empty weapon entry"));
            else if (weapon->Class != set.Class)
                problems.push_back(Problem(field, weapon->Name() + " is a " + WeaponClassName(weapon->Class) + " but lies in the " +
                                                      WeaponClassName(set.Class) + " set"));
        }
    }
}

std::string WeaponInventory::GetWeaponEquipSaveKey(WeaponClass weaponClass) {
    return WeaponClassName(weaponClass) + "_equipped_id";
}

// The first set of a class wins, so a second one with the same class is seen by GetAllWeaponData
// but not by the equip methods. The pointer leads into Set and does not outlive a change to that
// vector.
const WeaponInventory::WeaponSet* WeaponInventory::FindSet(WeaponClass weaponClass) const {
    for (const WeaponSet& set : Set)
        if (set.Class == weaponClass) return &set;
    return nullptr;
}

WeaponData* WeaponInventory::GetEquippedWeaponOfType(WeaponClass weaponClass) const {
    const WeaponSet* set = FindSet(weaponClass);
    // The empty test also keeps size() - 1 below from wrapping around.
    if (!set || set->Weapons.empty()) return nullptr;
    const int index = engine::PlayerPrefs::GetInt(GetWeaponEquipSaveKey(weaponClass), set->DefaultEquipIndex);
    // Tested before the cast: -1 as std::size_t would be huge and clamp to the last weapon instead
    // of giving none.
    if (index < 0) return nullptr;
    // An index past the end falls back to the last weapon: a saved 7 in a set of four gives 3.
    const std::size_t clamped = std::min(static_cast<std::size_t>(index), set->Weapons.size() - 1);
    return set->Weapons[clamped].Get();
}

bool WeaponInventory::EquipWeapon(const WeaponData* weapon) {
    if (!weapon) return false;
    const WeaponSet* set = FindSet(weapon->Class);
    if (!set) {
        engine::log::Warning("WeaponInventory: no {} set; {} is not equipped", WeaponClassName(weapon->Class), weapon->Name());
        return false;
    }
    const auto it = std::find_if(set->Weapons.begin(), set->Weapons.end(),
                                 [weapon](const engine::Ref<WeaponData>& w) { return w.Get() == weapon; });
    if (it == set->Weapons.end()) {
        engine::log::Warning("WeaponInventory: {} is not in the {} set; the equipped {} stays as it was", weapon->Name(),
                             WeaponClassName(weapon->Class), WeaponClassName(weapon->Class));
        return false;
    }
    engine::PlayerPrefs::SetInt(GetWeaponEquipSaveKey(weapon->Class), static_cast<int>(it - set->Weapons.begin()));
    return true;
}

void WeaponInventory::ResetWeaponClassToDefaultEquipIndex(WeaponClass weaponClass) {
    const WeaponSet* set = FindSet(weaponClass);
    if (!set) {
        engine::log::Warning("WeaponInventory: no {} set to reset", WeaponClassName(weaponClass));
        return;
    }
    // The default is written as a value, not left unsaved, so a later change of DefaultEquipIndex
    // does not reach a player who has reset.
    engine::PlayerPrefs::SetInt(GetWeaponEquipSaveKey(weaponClass), set->DefaultEquipIndex);
}

void WeaponInventory::SetWeaponCurrentValue(WeaponClass weaponClass, int value) {
    engine::PlayerPrefs::SetInt(GetWeaponEquipSaveKey(weaponClass), value);
}

std::optional<std::vector<WeaponData*>> WeaponInventory::GetWeaponDataByClass(WeaponClass weaponClass) const {
    const WeaponSet* set = FindSet(weaponClass);
    if (!set) return std::nullopt;
    std::vector<WeaponData*> weapons;
    // Empty entries are dropped, so a position here is not always the saved index: in {A, empty,
    // B}, B is 1 in the result but 2 in the prefs.
    for (const auto& weapon : set->Weapons)
        if (weapon) weapons.push_back(weapon.Get());
    return weapons;
}

std::vector<WeaponData*> WeaponInventory::GetAllWeaponData() const {
    std::vector<WeaponData*> weapons;
    for (const WeaponSet& set : Set)
        for (const auto& weapon : set.Weapons)
            if (weapon) weapons.push_back(weapon.Get());
    return weapons;
}

bool WeaponInventory::TryGetCurrentUnlockWeapon(int levelNumber, WeaponData*& weapon) const {
    weapon = nullptr;
    if (std::find(WeaponRewardSchedule.begin(), WeaponRewardSchedule.end(), levelNumber) == WeaponRewardSchedule.end())
        return false;
    std::vector<std::pair<int, WeaponData*>> candidates;
    for (const auto& entry : WeaponRewardOrder) {
        WeaponData* candidate = entry.Get();
        if (candidate && !candidate->GetBoughtState()) candidates.emplace_back(candidate->Offered(), candidate);
    }
    // Stability keeps WeaponRewardOrder as the tie-break: offer counts 2, 1, 1 pick the second
    // entry.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!candidates.empty()) weapon = candidates.front().second;
    return true;
}

WeaponClass WeaponInventory::GetSelectedWeaponClass() {
    const int saved = engine::PlayerPrefs::GetInt(kSelectedWeaponClassKey, 0);
    // A saved number outside 0..3 gives Pistol. The upper bound is Special, so a class added after
    // it must move this bound.
    return saved >= 0 && saved <= static_cast<int>(WeaponClass::Special) ? static_cast<WeaponClass>(saved) : WeaponClass::Pistol;
}

void WeaponInventory::SetSelectedWeaponClass(WeaponClass weaponClass) {
    engine::PlayerPrefs::SetInt(kSelectedWeaponClassKey, static_cast<int>(weaponClass));
}

}  // namespace Dorvane::Data
