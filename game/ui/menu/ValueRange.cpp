/*
 * Maps stat values to bar fills and formats them as text. Normalise serves the bars, GetValueRange
 * picks the span for a weapon class, and StatNumberText and GetProperStrForUpdateValue write
 * numbers and their changes in one common format.
 */
#include "game/ui/menu/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Dorvane {

void ValueRange::Reflect(engine::TypeBuilder<ValueRange>& t) {
    t.Field("m_MinValue", &ValueRange::m_MinValue);
    t.Field("m_MaxValue", &ValueRange::m_MaxValue);
}

float ValueRange::Normalise(float value) const {
    if (m_MaxValue == m_MinValue) return 0.0f;
    // In a span of 20 to 120, 45 gives 25 / 100 = 0.25, while 130 is held at 1.
    return std::clamp((value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

}  // namespace Dorvane

namespace Dorvane::UI {

void ValueRangeBasedOnWeaponClass::WeaponClassValueRange::Reflect(engine::TypeBuilder<WeaponClassValueRange>& t) {
    t.Field("WeaponClass", &WeaponClassValueRange::WeaponClass);
    t.Field("ValueRange", &WeaponClassValueRange::ValueRange);
}

void ValueRangeBasedOnWeaponClass::Reflect(engine::TypeBuilder<ValueRangeBasedOnWeaponClass>& t) {
    t.Field("m_WeaponClassValueRanges", &ValueRangeBasedOnWeaponClass::m_WeaponClassValueRanges);
}

Dorvane::ValueRange ValueRangeBasedOnWeaponClass::GetValueRange(Data::WeaponClass weaponClass) const {
    for (const WeaponClassValueRange& entry : m_WeaponClassValueRanges)
        if (entry.WeaponClass == weaponClass) return entry.ValueRange;
    return Dorvane::ValueRange{0.0f, 100.0f};
}

std::string StatNumberText(float value) {
    // 45.0 becomes "45" and 7.5 becomes "7.50".
    if (value == std::trunc(value)) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{:.2f}", value);
}

std::string UpdateValueHelper::GetProperStrForUpdateValue(float target, float current) const {
    const float difference = target - current;
    if (difference == 0.0f) return {};
    // The sign is written separately from the absolute value and always comes first, as StatUI
    // picks its colour from the first character: 45 against 50 gives "-5".
    return (target >= current ? "+" : "-") + StatNumberText(std::fabs(difference));
}

}  // namespace Dorvane::UI
