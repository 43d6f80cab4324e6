/*
 * Advances one shake's fade and turns a moving position in the noise field into a three-axis
 * offset. Update settles the fade first, then moves the tick and samples. The shaker scales the
 * result by the influences and afterwards uses the state to decide whether to drop the shake.
 */
#include "engine/camera/ShakeInstance.h"

#include "engine/base/Random.h"
#include "engine/camera/Noise.h"

namespace engine {

ShakeInstance::ShakeInstance(float magnitudeValue, float roughnessValue, float fadeInTime, float fadeOutTime)
    : magnitude(magnitudeValue), roughness(roughnessValue), m_fadeInTime(fadeInTime), m_fadeOutTime(fadeOutTime) {
    m_sustain = false;
    if (!(fadeInTime > 0.0f)) m_fade = 1.0f;
    SeedTick();
}

ShakeInstance::ShakeInstance(float magnitudeValue, float roughnessValue) : magnitude(magnitudeValue), roughness(roughnessValue) {
    m_sustain = true;
    m_fade = 1.0f;
    m_fadingIn = false;
    SeedTick();
}

void ShakeInstance::SeedTick() {
    // Each shake samples its own stretch of the noise, drawn from the engine generator (replayable).
    m_tick = random::Range(-100.0f, 100.0f);
}

Vec3 ShakeInstance::Update(float dt) {
    // Negative and NaN steps count as zero, so a bad delta cannot corrupt the fade or the tick.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (m_fadingIn) {
        m_fade = m_fadeInTime > 0.0f ? m_fade + dt / m_fadeInTime : 1.0f;
        if (m_fade >= 1.0f) {
            m_fade = 1.0f;
            m_fadingIn = false;
        }
    }
    // A one-off shake turns round in the same call that completes its fade-in: with fade-in 0,
    // fade-out 1 and dt 0.1, the first Update already uses a fade of 0.9.
    if (!m_fadingIn && !m_sustain && !m_fadingOut) m_fadingOut = true;
    if (m_fadingOut) {
        m_fade = m_fadeOutTime > 0.0f ? m_fade - dt / m_fadeOutTime : 0.0f;
        if (m_fade <= 0.0f) m_fade = 0.0f;
    }
    m_tick += dt * roughness;
    if (m_fade <= 0.0f) return Vec3(0.0f);
    // Three different lines through the noise keep the axes from moving in step. Subtracting 0.5
    // and doubling maps 0..1 to -1..1: a sample of 0.75 with magnitude 4 and fade 0.5 gives 1.0.
    Vec3 n{noise::Perlin(m_tick, 0.0f) - 0.5f, noise::Perlin(0.0f, m_tick) - 0.5f, noise::Perlin(m_tick, m_tick) - 0.5f};
    return n * 2.0f * magnitude * m_fade;
}

void ShakeInstance::StartFadeOut(float fadeOutTime) {
    m_sustain = false;
    m_fadingIn = false;
    m_fadingOut = true;
    // The fade falls from its current value at a fixed rate, so a shake at 0.5 with a fade-out
    // time of 2 ends after one second.
    m_fadeOutTime = fadeOutTime;
    if (!(fadeOutTime > 0.0f)) m_fade = 0.0f;
}

void ShakeInstance::StartFadeIn(float fadeInTime) {
    m_sustain = true;
    m_fadingOut = false;
    m_fadingIn = true;
    m_fadeInTime = fadeInTime;
    if (!(fadeInTime > 0.0f)) {
        m_fade = 1.0f;
        m_fadingIn = false;
    }
}

ShakeState ShakeInstance::CurrentState() const {
    // Tested first, so a new shake whose fade is still 0, as during a pause, is not taken for a
    // finished one.
    if (m_fadingIn) return ShakeState::FadingIn;
    if (m_fadingOut) return m_fade > 0.0f ? ShakeState::FadingOut : ShakeState::Inactive;
    if (m_sustain) return ShakeState::Sustained;
    return m_fade > 0.0f ? ShakeState::FadingOut : ShakeState::Inactive;
}

}  // namespace engine
