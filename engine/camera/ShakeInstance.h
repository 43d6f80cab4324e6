#pragma once
// ShakeInstance: one camera shake. Its strength fades in over the fade-in time, holds while sustained
// (or turns straight to fading out for a one-off shake) and fades out to nothing, when it becomes
// Inactive and its shaker drops it. The motion is Perlin noise sampled along a tick that moves at
// `roughness` per second; `magnitude` × the fade scales it, and the influences turn it into a position
// offset (world units per unit of magnitude) and a rotation offset (degrees per unit of magnitude).
#include "engine/base/Math.h"

namespace engine {

enum class ShakeState { FadingIn, FadingOut, Sustained, Inactive };

class ShakeInstance {
public:
    // A one-off shake: fades in, then out. fadeIn and fadeOut are seconds (0: at once).
    ShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // A sustained shake: full strength until StartFadeOut (StartFadeIn makes it grow instead).
    ShakeInstance(float magnitude, float roughness);

    float magnitude = 0.0f;
    float roughness = 0.0f;
    Vec3 positionInfluence{0.15f};
    Vec3 rotationInfluence{1.0f};
    bool deleteOnInactive = true;

    // Advances by `dt` seconds and returns the noise scaled by magnitude and fade (before influences).
    Vec3 Update(float dt);
    void StartFadeOut(float fadeOutTime);
    void StartFadeIn(float fadeInTime);

    ShakeState CurrentState() const;
    float NormalizedFadeTime() const { return m_fade; }
    bool IsShaking() const { return CurrentState() != ShakeState::Inactive; }

private:
    void SeedTick();

    float m_fade = 0.0f;
    float m_fadeInTime = 0.0f;
    float m_fadeOutTime = 0.0f;
    bool m_sustain = false;
    bool m_fadingIn = true;
    bool m_fadingOut = false;
    float m_tick = 0.0f;
};

}  // namespace engine
