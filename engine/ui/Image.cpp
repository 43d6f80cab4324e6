/*
 * Registers the image's fields and decides whether a point hits the filled part, by expressing the
 * point as a fraction of the fill's path and comparing that with the fill amount.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("m_Sprite", &Image::m_Sprite);
    t.Field("m_FillMethod", &Image::m_FillMethod);
    t.Field("m_FillOrigin", &Image::m_FillOrigin);
    t.Field("m_FillClockwise", &Image::m_FillClockwise);
    t.Field("m_FillAmount", &Image::m_FillAmount);
    t.Field("m_PreserveAspect", &Image::m_PreserveAspect);
}

bool Image::HitTest(Vec2 p, const UiRect& rect) const {
    if (!rect.Contains(p)) return false;
    if (m_FillMethod == FillMethod::None || m_FillAmount >= 1.0f) return true;
    // Guards the division by the rect's size below.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return false;
    Vec2 uv = (p - rect.Min()) / rect.Size();
    switch (m_FillMethod) {
        case FillMethod::Horizontal: return (m_FillOrigin == 1 ? 1.0f - uv.x : uv.x) <= m_FillAmount;
        case FillMethod::Vertical: return (m_FillOrigin == 1 ? 1.0f - uv.y : uv.y) <= m_FillAmount;
        case FillMethod::Radial360: {
            // Angle from the origin direction around the centre, in turns, in the fill's sense.
            Vec2 d = uv - Vec2(0.5f);
            // Degrees of each origin as seen by atan2. With origin 0, clockwise, a point straight
            // left of the centre has 180 + 90 = 270, negated and wrapped to 90, so it is hit from
            // a fill of 0.25 on.
            static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            float angle = std::atan2(d.y, d.x) * math::kRad2Deg - kOriginAngle[std::clamp(m_FillOrigin, 0, 3)];
            if (m_FillClockwise) angle = -angle;
            return math::Repeat(angle, 360.0f) / 360.0f <= m_FillAmount;
        }
        case FillMethod::None: break;
    }
    return true;
}

}  // namespace engine
