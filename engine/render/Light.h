#pragma once
// Light: what lights a scene. A directional light (the sun) shines along its object's forward (+z) in its
// colour × intensity and may cast shadows; an ambient light adds its colour × intensity everywhere,
// whatever faces where. A scene without any enabled light keeps the renderer's fixed default shading.
//
// m_Shadows is the authored shadow mode. HideShadows(true) (the debug options, a weak device) draws every
// light without shadows, lights loaded later included, and HideShadows(false) gives each light back its
// own authored mode; neither changes m_Shadows. SetShadows changes one light's mode at run time.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

enum class LightType { Directional = 0, Ambient = 1 };
// Hard: one depth comparison a pixel; Soft: a few, blended, for a softer edge.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    DORVANE_OBJECT(Light, Component)

public:
    LightType m_Type = LightType::Directional;
    Color m_Color = Color::White();
    float m_Intensity = 1.0f;
    LightShadows m_Shadows = LightShadows::None;
    float m_ShadowStrength = 1.0f;  // 0..1: how dark a shadow is, 1 leaves only the ambient light
    // The layers whose objects cast this light's shadows (the menu's showcase weapons float in front of
    // the camera and cast none on the ground far below).
    std::uint32_t m_ShadowCasterLayers = 0xFFFFFFFFu;

    static void Reflect(TypeBuilder<Light>& t);

    LightType Type() const { return m_Type; }
    // Colour × intensity (intensity below 0 counts as 0).
    Vec3 Radiance() const;
    // Towards the light: the opposite of the way a directional light shines.
    Vec3 DirectionToLight() const;
    float ShadowStrength() const { return math::Clamp01(m_ShadowStrength); }

    // The mode drawn now: none while shadows are hidden, else the light's own.
    LightShadows Shadows() const { return ShadowsHidden() ? LightShadows::None : m_Shadows; }
    LightShadows AuthoredShadows() const { return m_Shadows; }
    void SetShadows(LightShadows mode) { m_Shadows = mode; }

    static void HideShadows(bool hidden);
    static bool ShadowsHidden();

    // Kept in the render system's list while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
