#pragma once
// How a change of virtual camera blends: a style (the shape of the blend weight over time) and a time in
// seconds. Time 0 or style Cut switches at once. Custom uses an authored curve over 0..1.
//
// Blend settings list per-pair overrides of the brain's default blend. A pair names the cameras'
// object names; "**ANY CAMERA**" matches any. Lookup order: exact pair, then (any -> to), then
// (from -> any), then the default. Game code may change a custom blend's time at run time.
#include "engine/assets/DataAsset.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear, Custom };

struct CameraBlendDefinition {
    CameraBlendStyle m_Style = CameraBlendStyle::EaseInOut;
    float m_Time = 2.0f;
    AnimationCurve m_CustomCurve;  // Custom only: weight over normalised time 0..1

    static void Reflect(TypeBuilder<CameraBlendDefinition>& t);

    bool IsCut() const { return m_Style == CameraBlendStyle::Cut || !(m_Time > 0.0f); }
    // Weight of the new camera at normalised time t in [0, 1].
    float Weight(float t) const;
};

struct CustomCameraBlend {
    static constexpr const char* kAnyCamera = "**ANY CAMERA**";
    std::string m_From;
    std::string m_To;
    CameraBlendDefinition m_Blend;
    static void Reflect(TypeBuilder<CustomCameraBlend>& t);
};

class CameraBlendSettings : public DataAsset {
    DORVANE_OBJECT(CameraBlendSettings, DataAsset)

public:
    std::vector<CustomCameraBlend> m_CustomBlends;

    static void Reflect(TypeBuilder<CameraBlendSettings>& t);

    // The blend from camera `from` to camera `to`, or `fallback` when no entry matches.
    const CameraBlendDefinition& Find(std::string_view from, std::string_view to, const CameraBlendDefinition& fallback) const;
};

void RegisterCameraBlendEnums();

}  // namespace engine
