#pragma once
// An axis-aligned rectangle: a widget's rect in its own space (origin at the pivot, y up) or a screen
// rectangle in pixels (origin bottom-left, y up).
#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr UiRect() = default;
    constexpr UiRect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
    static UiRect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so two touching widgets both report the shared edge.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const UiRect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    UiRect Intersect(const UiRect& o) const {
        Vec2 lo = glm::max(Min(), o.Min());
        Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return MinMax(lo, hi);
    }
    friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
