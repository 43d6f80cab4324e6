#include "engine/base/Random.h"
#include "engine/tween/ValueCores.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Swings or jolts over the whole tween: at least two, so there is always a way out and back.
int CountFor(int perSecond, float length) {
    const float n = static_cast<float>(std::max(perSecond, 0)) * length;
    return std::max(2, static_cast<int>(std::min(n + 1e-4f, 10000.0f)));
}

Vec3 RandomDirection() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vec3 v(random::Range(-1.0f, 1.0f), random::Range(-1.0f, 1.0f), random::Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        if (len > 0.1f && len <= 1.0f) return v / len;
    }
    return math::Up;
}

}  // namespace

PunchCore::PunchCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                     float length, int vibrato, float elasticity)
    : OffsetCore(owner, std::move(getter), std::move(setter), length), m_punch(punch),
      m_swings(CountFor(vibrato, duration)), m_elasticity(std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f)) {}

Vec3 PunchCore::Offset(float t) const {
    // Half-sine swings, each weaker than the last (linearly down to nothing at the end); every other
    // one goes back past the start, scaled by the elasticity.
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(m_swings);
    const int swing = std::min(static_cast<int>(x), m_swings - 1);
    const float within = x - static_cast<float>(swing);
    const float strength = static_cast<float>(m_swings - swing) / static_cast<float>(m_swings);
    const float side = swing % 2 == 0 ? 1.0f : -m_elasticity;
    return m_punch * (std::sin(math::kPi * within) * strength * side);
}

ShakeCore::ShakeCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
                     float length, int vibrato, float randomness, bool fadeOut)
    : OffsetCore(owner, std::move(getter), std::move(setter), length), m_strength(strength), m_vibrato(vibrato),
      m_randomness(std::clamp(std::isfinite(randomness) ? randomness : 90.0f, 0.0f, 180.0f)), m_fadeOut(fadeOut) {}

void ShakeCore::Startup() {
    OffsetCore::Startup();
    const int jolts = CountFor(m_vibrato, duration);
    m_points.assign(1, Vec3(0.0f));
    Vec3 direction = RandomDirection();
    for (int i = 0; i < jolts; ++i) {
        if (i > 0) {
            // Turn back from the last jolt, off by up to `randomness` degrees about a random axis.
            const Vec3 back = -direction;
            Vec3 axis = glm::cross(back, RandomDirection());
            if (glm::length(axis) < 1e-3f) axis = glm::cross(back, math::Right);
            if (glm::length(axis) < 1e-3f) axis = math::Up;
            direction = glm::angleAxis(random::Range(-m_randomness, m_randomness) * math::kDeg2Rad, glm::normalize(axis)) * back;
        }
        const float fade = m_fadeOut ? static_cast<float>(jolts - i) / static_cast<float>(jolts) : 1.0f;
        m_points.push_back(direction * m_strength * fade);
    }
    m_points.emplace_back(0.0f);
}

Vec3 ShakeCore::Offset(float t) const {
    if (m_points.size() < 2) return Vec3(0.0f);
    const float segments = static_cast<float>(m_points.size() - 1);
    const float x = std::clamp(t, 0.0f, 1.0f) * segments;
    const auto i = std::min(static_cast<std::size_t>(x), m_points.size() - 2);
    const float within = x - static_cast<float>(i);
    return m_points[i] + (m_points[i + 1] - m_points[i]) * within;
}

}  // namespace engine::detail
