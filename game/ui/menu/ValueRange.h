#pragma once
// The span a stat bar covers, per weapon class.
#include "engine/reflect/Reflect.h"
#include "game/progression/WeaponTypes.h"

#include <vector>

namespace Dorvane {

struct ValueRange {
    float m_MinValue = 0.0f;
    float m_MaxValue = 100.0f;

    // 0 when the span is empty, else the value's place in it clamped to [0, 1].
    float Normalise(float value) const;

    static void Reflect(engine::TypeBuilder<ValueRange>& t);
};

}  // namespace Dorvane

namespace Dorvane::UI {

struct ValueRangeBasedOnWeaponClass {
    struct WeaponClassValueRange {
        Data::WeaponClass WeaponClass = Data::WeaponClass::Pistol;
        Dorvane::ValueRange ValueRange;
        static void Reflect(engine::TypeBuilder<WeaponClassValueRange>& t);
    };
    std::vector<WeaponClassValueRange> m_WeaponClassValueRanges;

    // The first entry of the class; 0 to 100 when there is none.
    Dorvane::ValueRange GetValueRange(Data::WeaponClass weaponClass) const;

    static void Reflect(engine::TypeBuilder<ValueRangeBasedOnWeaponClass>& t);
};

// The signed change text of a stat: "+5", "-10", "+0.50"; empty when nothing changes.
class UpdateValueHelper {
public:
    std::string GetProperStrForUpdateValue(float target, float current) const;
};

// A number as the stat labels show it: whole when it has no fraction, else with two decimals.
std::string StatNumberText(float value);

}  // namespace Dorvane::UI
