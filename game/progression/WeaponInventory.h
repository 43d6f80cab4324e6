#pragma once
// Every weapon of the game grouped by class, the equipped weapon of each class (a saved index into the
// class's list under "<Class>_equipped_id") and the weapon reward schedule.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/ScriptableSingletonBase.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dorvane::Data {

class WeaponInventory : public KorvaKit::Utilities::ScriptableSingletonBase<WeaponInventory> {
    DORVANE_OBJECT(WeaponInventory, KorvaKit::Utilities::ScriptableSingletonBase<WeaponInventory>)

public:
    struct WeaponSet {
        WeaponClass Class = WeaponClass::Pistol;
        std::vector<engine::Ref<WeaponData>> Weapons;
        // Equipped while nothing is saved; negative means no weapon.
        std::int32_t DefaultEquipIndex = 0;

        static void Reflect(engine::TypeBuilder<WeaponSet>& t);
    };

    // A level number with the weapon it would unlock; no play code uses it.
    struct WeaponUnlockScheduleData {
        std::int32_t m_LevelNo = 0;
        engine::Ref<WeaponData> m_WeaponData;

        WeaponUnlockScheduleData(int levelNo, WeaponData* weapon) : m_LevelNo(levelNo), m_WeaponData(weapon) {}
        WeaponClass WeaponType() const { return m_WeaponData ? m_WeaponData->Class : WeaponClass::Pistol; }
        std::string Sprite() const { return m_WeaponData ? m_WeaponData->m_WeaponSprite : std::string(); }
    };

    std::vector<WeaponSet> Set;
    // Level numbers at which a weapon is offered as a reward.
    std::vector<std::int32_t> WeaponRewardSchedule;
    // The weapons the schedule offers, in order of preference.
    std::vector<engine::Ref<WeaponData>> WeaponRewardOrder;
    std::vector<engine::Ref<AttachmentData>> m_AttachmentData;
    engine::Ref<AttachmentData> m_AttachmentEditor;

    static constexpr const char* kSelectedWeaponClassKey = "selected_weapon_class";

    // "<Class>_equipped_id".
    static std::string GetWeaponEquipSaveKey(WeaponClass weaponClass);
    // The equipped weapon of the class, or null (no set, or a negative index).
    WeaponData* GetEquippedWeaponOfType(WeaponClass weaponClass) const;
    // Saves the weapon's index within its class's set. A weapon that is not in that set is refused
    // (false, with a warning) and the equipped weapon stays as it was.
    bool EquipWeapon(const WeaponData* weapon);
    void ResetWeaponClassToDefaultEquipIndex(WeaponClass weaponClass);
    void SetWeaponCurrentValue(WeaponClass weaponClass, int value);
    // The weapons of the class's first set; none without a set.
    std::optional<std::vector<WeaponData*>> GetWeaponDataByClass(WeaponClass weaponClass) const;
    std::vector<WeaponData*> GetAllWeaponData() const;
    // False when the level is not in the schedule. Otherwise true, with the weapon offered there (the
    // least-offered weapon of the reward order not yet bought) or null when every one is bought.
    bool TryGetCurrentUnlockWeapon(int levelNumber, WeaponData*& weapon) const;
    void Initialize() {}
    void GenerateList() {}

    // The class the player chose in the main menu (Pistol when nothing, or no class, is saved).
    static WeaponClass GetSelectedWeaponClass();
    static void SetSelectedWeaponClass(WeaponClass weaponClass);

    void OnEnable() override;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;

    static void Reflect(engine::TypeBuilder<WeaponInventory>& t);

private:
    const WeaponSet* FindSet(WeaponClass weaponClass) const;
};

}  // namespace Dorvane::Data
