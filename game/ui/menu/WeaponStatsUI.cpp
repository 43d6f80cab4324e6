/*
 * Builds the three stat rows of a weapon and hands them to the StatUI bars. Each public Show
 * method ends in Fill, which gets values and change texts from Rows and adds the label prefixes
 * and the ranges of the weapon's class. Rows runs two separate calculations: the bar value, with a
 * tried-on attachment swapped in, and the change text, from level stats alone. It changes neither
 * the weapon nor the screen, so it can be called without any bars.
 */
#include "game/ui/menu/WeaponStatsUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/menu/StatUI.h"

namespace Dorvane {

void WeaponStatsUI::Reflect(engine::TypeBuilder<WeaponStatsUI>& t) {
    t.Field("CanvasGroup", &WeaponStatsUI::CanvasGroup);
    t.Field("m_Stats", &WeaponStatsUI::m_Stats);
    t.Field("m_Ammunation", &WeaponStatsUI::m_Ammunation);
    t.Field("m_Damage", &WeaponStatsUI::m_Damage);
    t.Field("m_Accuracy", &WeaponStatsUI::m_Accuracy);
    t.Field("m_FireRate", &WeaponStatsUI::m_FireRate);
}

namespace {

// The sum is divided as a float, so 600 and 1 give about 10.0167, which the label shows as
// "10.02".
float FireRate(int roundsPerMinute, int burstCount) { return static_cast<float>(roundsPerMinute + burstCount) / 60.0f; }

}  // namespace

std::vector<WeaponStatsUI::Row> WeaponStatsUI::Rows(Data::WeaponData& target, const Data::AttachmentData* tempAttachment) {
    // A copy, so the attachment arithmetic below leaves the weapon's own stats alone.
    Data::StatData stats = target.GetCurrentLevelUpgrades().Stats;
    if (tempAttachment) {
        // Takes out the equipped attachment of the same type before the new one is added, so that
        // the two do not stack: damage 50 with 5 from the equipped one and 8 from the new one
        // gives 50 - 5 + 8 = 53. Only the first match is removed; without a match the new bonus is
        // simply added.
        for (const Data::AttachmentData* equipped : target.GetEquipedAttachmentData()) {
            if (!equipped || equipped->Type != tempAttachment->Type) continue;
            stats.Damage -= equipped->Damage;
            stats.RoundsPerMinute -= equipped->RoundsPerMinute;
            stats.TotalAmmunition -= equipped->TotalAmmunition;
            stats.Accuracy -= static_cast<float>(equipped->Accuracy);
            break;
        }
        stats.Damage += tempAttachment->Damage;
        stats.RoundsPerMinute += tempAttachment->RoundsPerMinute;
        stats.TotalAmmunition += tempAttachment->TotalAmmunition;
        stats.Accuracy += static_cast<float>(tempAttachment->Accuracy);
    }

    // The change texts compare without the tried-on attachment.
    Data::WeaponData* equipped = nullptr;
    if (const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance) equipped = inventory->GetEquippedWeaponOfType(target.Class);
    // With no inventory or no equipped weapon of this class, the target is compared with itself,
    // which leaves all change texts empty.
    Data::WeaponData& base = equipped ? *equipped : target;
    const Data::StatData current = base.GetCurrentLevelUpgrades().Stats;
    Data::StatData compared = target.GetCurrentLevelUpgrades().Stats;
    // The equipped weapon is recognised by address, not by its data. On its last tier there is no
    // next one, so compared stays equal to current and the change texts are empty.
    if (equipped == &target)
        if (auto next = target.GetNextLevelUpgrades()) compared = next->Stats;

    UI::UpdateValueHelper helper;
    // The order damage, fire rate, ammunition must match the prefixes and ranges in Fill, which
    // are paired by index. Each side of the fire rate change uses its own weapon's burst count.
    return {
        {static_cast<float>(stats.Damage), helper.GetProperStrForUpdateValue(static_cast<float>(compared.Damage), static_cast<float>(current.Damage))},
        {FireRate(stats.RoundsPerMinute, target.BurstCount),
         helper.GetProperStrForUpdateValue(FireRate(compared.RoundsPerMinute, target.BurstCount), FireRate(current.RoundsPerMinute, base.BurstCount))},
        {static_cast<float>(stats.TotalAmmunition),
         helper.GetProperStrForUpdateValue(static_cast<float>(compared.TotalAmmunition), static_cast<float>(current.TotalAmmunition))},
    };
}

void WeaponStatsUI::Fill(Data::WeaponData& target, const Data::AttachmentData* tempAttachment) {
    const std::vector<Row> rows = Rows(target, tempAttachment);
    const char* prefixes[] = {"Damage: ", "Fire Rate: ", "Ammo: "};
    const ValueRange ranges[] = {m_Damage.GetValueRange(target.Class), m_FireRate.GetValueRange(target.Class),
                                 m_Ammunation.GetValueRange(target.Class)};
    // The loop stops at the shorter list, so missing bars drop the last rows and extra bars stay
    // untouched. Passing false lets the bars slide from their present fill.
    for (std::size_t i = 0; i < rows.size() && i < m_Stats.size(); ++i)
        if (StatUI* row = m_Stats[i].Get()) row->SetValues(rows[i].value, rows[i].change, prefixes[i], ranges[i], false);
}

void WeaponStatsUI::ShowUpgradeComparison(Data::WeaponData& weaponData) { Fill(weaponData, nullptr); }

// Switches the object on before filling it, whereas ShowUpgradeComparison leaves its active state
// as it is.
void WeaponStatsUI::ShowComparisonWithOtherWeapon(Data::WeaponData& weaponData) {
    GetObject().SetActive(true);
    Fill(weaponData, nullptr);
}

void WeaponStatsUI::ShowUpgradeComparisonWithTempAttachment(Data::WeaponData& weaponData, const Data::AttachmentData& attachmentData) {
    Fill(weaponData, &attachmentData);
}

// Here the bars include the tried-on attachment, while the change texts still set the plain weapon
// against the equipped one.
void WeaponStatsUI::ShowComparisonWithOtherWeaponWithTempAttachment(Data::WeaponData& weaponData,
                                                                     const Data::AttachmentData& attachmentData) {
    GetObject().SetActive(true);
    Fill(weaponData, &attachmentData);
}

}  // namespace Dorvane
