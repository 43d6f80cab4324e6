/*
 * Gives each tweenable type the same four operations, so that the value core can be written once.
 * Lerp places a value between two ends, Relative turns an offset into an end, Advance shifts a
 * value by whole loops, and Distance converts a speed into a time. The general template covers
 * types with plain arithmetic; int, Color and Quat need their own versions.
 */
#pragma once
// Internal: interpolation, offsets and distances for each tweenable type.
#include "engine/base/Math.h"

#include <cmath>
#include <cstdint>

namespace engine::detail {

template <typename T>
struct ValueMath {
    // Vec2, Vec3, Vec4 and float.
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Relative(const T& start, const T& by) { return start + by; }
    // The value `loops` whole changes further on (incremental loops).
    static T Advance(const T& value, const T& start, const T& end, std::int64_t loops) {
        return value + (end - start) * static_cast<float>(loops);
    }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, float>) {
            return std::fabs(b - a);
        } else {
            return glm::distance(a, b);
        }
    }
};

template <>
struct ValueMath<int> {
    static int Lerp(int a, int b, float t) {
        // Works in double and rounds to the nearest integer, halves away from zero: 0 to 5 at 0.5
        // is 2.5 and gives 3. A plain cast would truncate and reach the end value late.
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    }
    static int Relative(int start, int by) { return start + by; }
    static int Advance(int value, int start, int end, std::int64_t loops) {
        return static_cast<int>(value + static_cast<std::int64_t>(end - start) * loops);
    }
    static float Distance(int a, int b) { return std::fabs(static_cast<float>(b) - static_cast<float>(a)); }
};

template <>
struct ValueMath<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Relative(const Color& s, const Color& by) { return {s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a}; }
    static Color Advance(const Color& v, const Color& s, const Color& e, std::int64_t loops) {
        const auto k = static_cast<float>(loops);
        return {v.r + (e.r - s.r) * k, v.g + (e.g - s.g) * k, v.b + (e.b - s.b) * k, v.a + (e.a - s.a) * k};
    }
    static float Distance(const Color& a, const Color& b) {
        // Alpha counts as a fourth axis, so a pure fade still has a length for speed-based tweens.
        return glm::distance(Vec4(a.r, a.g, a.b, a.a), Vec4(b.r, b.g, b.b, b.a));
    }
};

template <>
struct ValueMath<Quat> {
    // Unclamped, so overshooting eases overshoot the turn too.
    static Quat Lerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }
    // A relative rotation turns about the start's own axes.
    static Quat Relative(const Quat& start, const Quat& by) { return glm::normalize(start * by); }
    static Quat Advance(const Quat& value, const Quat& start, const Quat& end, std::int64_t loops) {
        // The turn from start to end in the start's own axes, so that start * step equals end.
        // That is why the extra turn is multiplied on the right below.
        const Quat step = glm::inverse(start) * end;
        const float angle = glm::angle(step);
        // A turn this small has no dependable axis, and repeating it would not visibly move the
        // value.
        if (angle < 1e-6f) return value;
        // Scales the angle rather than multiplying step repeatedly: a 90 degree step over 2 loops
        // adds one turn of 180 degrees.
        const Quat turn = glm::angleAxis(angle * static_cast<float>(loops), glm::axis(step));
        return glm::normalize(value * turn);
    }
    static float Distance(const Quat& a, const Quat& b) { return math::Angle(a, b); }
};

}  // namespace engine::detail
