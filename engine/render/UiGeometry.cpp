/*
 * Works out UI shapes as plain numbers, without state or drawing. FillFan returns the filled part
 * of a unit square as an outline to draw as a triangle fan from its first point; PreserveAspect
 * shrinks a rectangle to a picture's proportions.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees) {
    const Vec2 d(std::cos(degrees * math::kDeg2Rad), std::sin(degrees * math::kDeg2Rad));
    // Stretches the larger component to 0.5: 45 degrees gives the corner (1, 1).
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2(0.5f) + d * t;
}

}  // namespace

std::vector<Vec2> FillFan(FillMethod method, int origin, bool clockwise, float amount) {
    amount = math::Clamp01(amount);
    // Tested before the empty case, so None gives the whole square even at amount 0.
    const bool whole = method == FillMethod::None || amount >= 1.0f;
    if (whole) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (amount <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
        case FillMethod::Radial360: {
            // Origins 0 to 3 start at the middle of the bottom, right, top and left edges, with y
            // up.
            static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            const float start = kOriginAngle[std::clamp(origin, 0, 3)];
            const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
            std::vector<Vec2> fan{{0.5f, 0.5f}, SquareEdge(start)};
            // Corners inside the sweep keep the outline exact: between two of them the edge is straight.
            const float steps = std::fabs(sweep);
            std::vector<float> corners;
            // From the bottom, anticlockwise, amount 0.5 sweeps 180 degrees. The corners are found
            // at 135, 225, 315 and 45; 45 and 135 are kept and must be sorted to follow the
            // outline.
            for (float a = 45.0f; a < 360.0f; a += 90.0f) {
                const float rel = math::Repeat((a - start) * (clockwise ? -1.0f : 1.0f), 360.0f);
                if (rel > 0.0f && rel < steps) corners.push_back(rel);
            }
            std::sort(corners.begin(), corners.end());
            const float sign = clockwise ? -1.0f : 1.0f;
            for (float rel : corners) fan.push_back(SquareEdge(start + sign * rel));
            fan.push_back(SquareEdge(start + sweep));
            return fan;
        }
        case FillMethod::None: break;
    }
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

UiRect PreserveAspect(const UiRect& rect, float spriteAspect) {
    // Written as a negated test so that a NaN aspect also returns the rectangle unchanged.
    if (!(spriteAspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float rectAspect = rect.width / rect.height;
    // A 200 by 100 rectangle with aspect 1 becomes 100 wide and moves right by 50; a narrower one
    // loses height instead.
    if (rectAspect > spriteAspect) {
        const float w = rect.height * spriteAspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    const float h = rect.width / spriteAspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

}  // namespace engine::render
