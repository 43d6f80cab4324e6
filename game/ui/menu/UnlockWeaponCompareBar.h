#pragma once
// One row of the new-weapon reward screen: the stat's name, its change with an arrow coloured by its
// sign, and two bars filling from empty: the old value behind, the new one in front. UnlockWeaponMaxData
// holds the per-class maxima that scale those rows.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/WeaponTypes.h"

#include <string>
#include <vector>

namespace Dorvane {

class UnlockWeaponCompareBar : public engine::Component {
    DORVANE_OBJECT(UnlockWeaponCompareBar, engine::Component)

public:
    engine::Ref<engine::Text> m_TypeText;
    engine::Ref<engine::Text> m_UpdateAmountText;
    engine::Ref<engine::Image> m_StatusIcon;
    engine::Ref<engine::Image> m_OldBar;
    engine::Ref<engine::Image> m_UpdateBar;
    float m_OldBarFillDuration = 0.3f;
    float m_NewBarFillDuration = 0.5f;
    std::string m_StatusIconSprite;
    engine::Color m_IncreaseColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color m_DecreaseColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Amounts are bar fills (0 to 1); the operator follows the amount ("%", "+").
    void UpdateBarData(const std::string& typeText, float updateAmount, float oldAmount, float newAmount, const std::string& attachOperator);

    static void Reflect(engine::TypeBuilder<UnlockWeaponCompareBar>& t);

private:
    engine::Tween _oldFill;
    engine::Tween _newFill;
};

}  // namespace Dorvane

namespace Dorvane::UI {

struct UnlockWeaponMaxData {
    struct Max {
        Data::WeaponClass m_WeaponClass = Data::WeaponClass::Pistol;
        std::int32_t m_MaxAccuracy = 100;
        std::int32_t m_MaxDamage = 100;
        std::int32_t m_MaxAmmo = 100;
        static void Reflect(engine::TypeBuilder<Max>& t);
    };
    std::vector<Max> m_MaxWeaponData;

    // The maxima of the class; 100 for each when the class has none.
    Max For(Data::WeaponClass weaponClass) const;

    static void Reflect(engine::TypeBuilder<UnlockWeaponMaxData>& t);
};

}  // namespace Dorvane::UI
