/*
 * Computes eased progress for each Ease value and converts between those values and their names.
 * Evaluate clamps its input, then picks a closed formula, with shared helpers for the power,
 * bounce and elastic families. Name and Parse read the same table, which is in enum order, so a
 * name given by one is understood by the other.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine::easing {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5. For n = 2, t = 0.25 gives 2 × 0.0625 = 0.125,
// and t = 0.75 gives 1 - 0.25 × 0.5 = 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas that touch 1 where they join, at t = 1/2.75, 2/2.75 and 2.5/2.75. After the
// first, each is centred on its own stretch and dips less than the one before, to 0.75, 0.9375 and
// 0.984375.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Elastic: an amplitude below 1 cannot reach the end value, so it is raised to 1 (Penner's rule).
struct ElasticShape {
    float amplitude;
    float period;
    float phase;
};
// The phase is chosen so that amplitude × sin(-phase × 2π / period) is -1, which starts OutElastic
// at 0. Amplitude 2 gives period / 12; amplitude 1 gives period / 4, the same as the raised case.
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    ElasticShape e{std::isnan(amplitude) ? kDefaultAmplitude : amplitude,
                   std::isnan(period) || period <= 0.0f ? defaultPeriod : period, 0.0f};
    if (e.amplitude < 1.0f) {
        e.amplitude = 1.0f;
        e.phase = e.period / 4.0f;
    } else {
        e.phase = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    // After both clamps the ends are exactly 0 and 1, which the equality tests below depend on.
    if (t > 1.0f) t = 1.0f;
    // Used by the Back curves alone. Elastic gets the raw argument, so that NaN selects its own
    // default amplitude there and not this overshoot.
    const float s = std::isnan(overshootOrAmplitude) ? kDefaultOvershoot : overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The formula gives 2^-10 at t = 0, not 0, so the end is pinned; the other Expo and the
        // Elastic curves do likewise.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) * 0.5f;
        // Goes below 0 before it rises: with the default overshoot, t = 0.5 gives about 0.338 -
        // 0.425 = -0.088.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the dip. Raising the default
            // overshoot to about 2.595 keeps it near 0.1, as in InBack.
            const float s2 = s * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return u * u * ((s2 + 1.0f) * u - s2) * 0.5f;
            const float v = u - 2.0f;
            return (v * v * ((s2 + 1.0f) * v + s2) + 2.0f) * 0.5f;
        }
        case Ease::InElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            const ElasticShape e = Elastic(overshootOrAmplitude, period, kDefaultPeriod);
            const float u = t - 1.0f;
            return -(e.amplitude * std::exp2(10.0f * u) * std::sin((u - e.phase) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            const ElasticShape e = Elastic(overshootOrAmplitude, period, kDefaultPeriod);
            return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.phase) * kTwoPi / e.period) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            const ElasticShape e = Elastic(overshootOrAmplitude, period, kDefaultPeriod * 1.5f);
            // u runs from -1 to 1, and the two branches meet at 0.5 when u is 0, since amplitude ×
            // wave is -1 there.
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - e.phase) * kTwoPi / e.period);
            if (u < 0.0f) return -0.5f * e.amplitude * std::exp2(10.0f * u) * wave;
            return 0.5f * e.amplitude * std::exp2(-10.0f * u) * wave + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached for a value outside the enum, which then eases linearly, in line with the fallback
    // in Name.
    return t;
}

namespace {
// The order must match the Ease declaration, because Name indexes by enum value and Parse casts
// the index back.
constexpr std::array<const char*, 31> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",      "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",   "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo", "InCirc",       "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack", "InElastic", "OutElastic",   "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// Checks the count alone; two swapped names would still compile.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == kNames.size());
}  // namespace

const char* Name(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

// The match is exact, including case, and out is left untouched when no name fits.
bool Parse(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine::easing
