/*
 * Keeps the list of live numbers from spawn to expiry. Spawning copies what it needs from the
 * style into a new entry at the back, so the list runs from oldest to newest. After each update
 * Step ages the entries, works out position, scale and colour afresh from the age, and removes
 * those whose time is up.
 */
#include "engine/fx/FloatingNumbers.h"

#include "engine/base/Random.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FloatingNumberStyle::Reflect(TypeBuilder<FloatingNumberStyle>& t) {
    t.Field("m_Name", &FloatingNumberStyle::m_Name)
        .Field("m_Color", &FloatingNumberStyle::m_Color)
        .Field("m_FontSize", &FloatingNumberStyle::m_FontSize)
        .Field("m_Duration", &FloatingNumberStyle::m_Duration)
        .Field("m_RiseDistance", &FloatingNumberStyle::m_RiseDistance)
        .Field("m_FadeStart", &FloatingNumberStyle::m_FadeStart)
        .Field("m_StartScale", &FloatingNumberStyle::m_StartScale)
        .Field("m_EndScale", &FloatingNumberStyle::m_EndScale)
        .Field("m_RandomOffset", &FloatingNumberStyle::m_RandomOffset)
        .Field("m_Prefix", &FloatingNumberStyle::m_Prefix)
        .Field("m_Suffix", &FloatingNumberStyle::m_Suffix)
        .Field("m_Text", &FloatingNumberStyle::m_Text)
        .Field("m_UseUnscaledTime", &FloatingNumberStyle::m_UseUnscaledTime);
}

// Safe to repeat: a second call returns the system already in the world, with its numbers and
// limit untouched.
FloatingNumbers& FloatingNumbers::Install(World& world) {
    if (auto* existing = world.GetSystem<FloatingNumbers>()) return *existing;
    return world.AddSystem<FloatingNumbers>(world);
}

bool FloatingNumbers::Spawn(const FloatingNumberStyle& style, const Vec3& position, int number) {
    return SpawnText(style, position, style.m_Prefix + std::to_string(number) + style.m_Suffix);
}

bool FloatingNumbers::SpawnText(const FloatingNumberStyle& style, const Vec3& position, std::string text) {
    if (!m_active) return false;
    // Must come before the next line: with a limit of 0 the size test holds even for an empty
    // list, and erasing from that is undefined.
    if (m_MaxNumbers == 0) return false;
    // The front entry is the oldest, because entries are only appended and removals keep their
    // order.
    if (m_numbers.size() >= m_MaxNumbers) m_numbers.erase(m_numbers.begin());
    FloatingNumber n;
    n.text = text.empty() ? style.m_Text : std::move(text);
    n.styleName = style.m_Name;
    const Vec3& r = style.m_RandomOffset;
    // The scatter is drawn once and becomes part of the origin, so a number rises straight up
    // instead of jittering.
    n.origin = position + Vec3(random::Range(-r.x, r.x), random::Range(-r.y, r.y), random::Range(-r.z, r.z));
    n.position = n.origin;
    n.baseColor = style.m_Color;
    n.color = style.m_Color;
    n.fontSize = style.m_FontSize;
    // The floor keeps the division by the duration in Step valid for a style with a zero or
    // negative duration.
    n.duration = std::max(1e-3f, style.m_Duration);
    n.rise = style.m_RiseDistance;
    n.fadeStart = math::Clamp01(style.m_FadeStart);
    n.startScale = style.m_StartScale;
    n.endScale = style.m_EndScale;
    n.scale = style.m_StartScale;
    n.unscaled = style.m_UseUnscaledTime;
    m_numbers.push_back(std::move(n));
    return true;
}

void FloatingNumbers::AfterUpdate() {
    Time& time = m_world.GetTime();
    Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

void FloatingNumbers::OnSceneUnloading(Scene&) { m_numbers.clear(); }

void FloatingNumbers::Step(float scaledDelta, float unscaledDelta) {
    for (FloatingNumber& n : m_numbers) {
        // Each number follows its own clock, so an unscaled one goes on ageing while the scaled
        // delta is 0.
        n.age += n.unscaled ? unscaledDelta : scaledDelta;
        const float f = math::Clamp01(n.age / n.duration);
        // Rises fast and settles: the motion eases out.
        const float rise = 1.0f - (1.0f - f) * (1.0f - f);
        // Measured from the origin, not added to the last position, so frame length does not
        // change the path. Halfway through, at f = 0.5, the number has already covered 0.75 of its
        // rise.
        n.position = n.origin + math::Up * (n.rise * rise);
        n.scale = math::Lerp(n.startScale, n.endScale, f);
        float alpha = 1.0f;
        // With a fade start of 0.5, f = 0.75 gives an alpha of 0.5. With a fade start of 1, f
        // never exceeds it, so the number keeps its full alpha until it is removed.
        if (f > n.fadeStart) alpha = n.fadeStart < 1.0f ? 1.0f - (f - n.fadeStart) / (1.0f - n.fadeStart) : 0.0f;
        n.color = n.baseColor;
        n.color.a = n.baseColor.a * math::Clamp01(alpha);
    }
    // Survivors keep their order, which SpawnText relies on to drop the oldest.
    m_numbers.erase(std::remove_if(m_numbers.begin(), m_numbers.end(), [](const FloatingNumber& n) { return n.age >= n.duration; }),
                    m_numbers.end());
}

}  // namespace engine
