/*
 * Shapes the blend weight over time and picks which blend applies to a pair of camera names. The
 * brain calls Find when the active camera changes, copies the result, then calls Weight every
 * frame of the blend with elapsed time divided by duration. The Reflect functions and the enum
 * registration publish the same data by name.
 */
#include "engine/camera/CameraBlend.h"

namespace engine {

void CameraBlendDefinition::Reflect(TypeBuilder<CameraBlendDefinition>& t) {
    t.Field("m_Style", &CameraBlendDefinition::m_Style)
        .Field("m_Time", &CameraBlendDefinition::m_Time)
        .Field("m_CustomCurve", &CameraBlendDefinition::m_CustomCurve);
}

void CustomCameraBlend::Reflect(TypeBuilder<CustomCameraBlend>& t) {
    t.Field("m_From", &CustomCameraBlend::m_From).Field("m_To", &CustomCameraBlend::m_To).Field("m_Blend", &CustomCameraBlend::m_Blend);
}

void CameraBlendSettings::Reflect(TypeBuilder<CameraBlendSettings>& t) {
    t.Field("m_CustomBlends", &CameraBlendSettings::m_CustomBlends);
}

void RegisterCameraBlendEnums() {
    RegisterEnum<CameraBlendStyle>({{"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3}, {"HardIn", 4}, {"HardOut", 5},
                                    {"Linear", 6}, {"Custom", 7}});
}

float CameraBlendDefinition::Weight(float t) const {
    t = math::Clamp01(t);
    switch (m_Style) {
        case CameraBlendStyle::Cut: return 1.0f;
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn: return t * t * (2.0f - t);           // slow start, full speed at the end
        case CameraBlendStyle::EaseOut: return t * (1.0f + t - t * t);      // full speed at the start, slow end
        case CameraBlendStyle::HardIn: return t * t * t;
        // Mirror image of HardIn: at t = 0.5 HardIn gives 0.125 and this gives 0.875.
        case CameraBlendStyle::HardOut: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case CameraBlendStyle::Custom:
            // An empty curve falls back to linear. A curve that overshoots is cut to 0..1, so the
            // weight stays in range.
            return m_CustomCurve.Length() == 0 ? t : math::Clamp01(m_CustomCurve.Evaluate(t));
    }
    return t;
}

const CameraBlendDefinition& CameraBlendSettings::Find(std::string_view from, std::string_view to,
                                                       const CameraBlendDefinition& fallback) const {
    const std::string_view any = CustomCameraBlend::kAnyCamera;
    // Each pass scans the whole list, so an exact pair wins even when a wildcard entry stands
    // before it; among equal matches the first entry wins. The result refers into m_CustomBlends
    // or to the fallback, so copy it before either can change.
    for (const auto& b : m_CustomBlends)
        if (b.m_From == from && b.m_To == to) return b.m_Blend;
    for (const auto& b : m_CustomBlends)
        if (b.m_From == any && b.m_To == to) return b.m_Blend;
    for (const auto& b : m_CustomBlends)
        if (b.m_From == from && b.m_To == any) return b.m_Blend;
    return fallback;
}

}  // namespace engine
