#pragma once
// The armory's three stat bars of a weapon (damage, fire rate, ammunition) with their change texts: the
// equipped weapon against its next tier, another weapon against the equipped one of its class. A
// tried-on attachment replaces the bonus of the equipped one of its type in the bars, never in the
// change texts.
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/StatData.h"
#include "game/ui/menu/ValueRange.h"

#include <vector>


namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data

namespace Dorvane {

class StatUI;

class WeaponStatsUI : public engine::Component {
    DORVANE_OBJECT(WeaponStatsUI, engine::Component)

public:
    enum class StatsType { Ammunation = 0, Damage = 1, Accuracy = 2, FireRate = 3 };

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    std::vector<engine::Ref<StatUI>> m_Stats;
    UI::ValueRangeBasedOnWeaponClass m_Ammunation;
    UI::ValueRangeBasedOnWeaponClass m_Damage;
    UI::ValueRangeBasedOnWeaponClass m_Accuracy;
    UI::ValueRangeBasedOnWeaponClass m_FireRate;

    void ShowUpgradeComparison(Data::WeaponData& weaponData);
    void ShowComparisonWithOtherWeapon(Data::WeaponData& weaponData);
    void ShowUpgradeComparisonWithTempAttachment(Data::WeaponData& weaponData, const Data::AttachmentData& attachmentData);
    void ShowComparisonWithOtherWeaponWithTempAttachment(Data::WeaponData& weaponData, const Data::AttachmentData& attachmentData);

    struct Row {
        float value = 0.0f;
        std::string change;
    };
    // The three rows (damage, fire rate, ammunition) the bars would show.
    static std::vector<Row> Rows(Data::WeaponData& target, const Data::AttachmentData* tempAttachment);

    static void Reflect(engine::TypeBuilder<WeaponStatsUI>& t);

private:
    void Fill(Data::WeaponData& target, const Data::AttachmentData* tempAttachment);

    UI::UpdateValueHelper _updateValueHelper;
};

}  // namespace Dorvane
