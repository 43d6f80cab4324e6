#pragma once
// Image: a sprite (by id) tinted by a colour, optionally filled only in part: horizontally, vertically or
// radially (360 degrees from an origin, clockwise or not) up to the fill amount.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image : public Graphic {
    DORVANE_OBJECT(Image, Graphic)

public:
    static void Reflect(TypeBuilder<Image>& t);

    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
    // A sprite shown instead of the own one while set (button state skins); empty clears it.
    const std::string& OverrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(std::string sprite) { m_overrideSprite = std::move(sprite); }
    const std::string& ActiveSprite() const { return m_overrideSprite.empty() ? m_Sprite : m_overrideSprite; }

    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    // Where filling starts. Horizontal: left 0, right 1. Vertical: bottom 0, top 1.
    // Radial360: bottom 0, right 1, top 2, left 3.
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool on) { m_FillClockwise = on; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { m_FillAmount = math::Clamp01(amount); }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }

    // Unfilled parts take no hits, so a radial cooldown only reacts where it shows.
    bool HitTest(Vec2 localPoint, const UiRect& rect) const override;

private:
    std::string m_Sprite;
    FillMethod m_FillMethod = FillMethod::None;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    float m_FillAmount = 1.0f;
    bool m_PreserveAspect = false;
    std::string m_overrideSprite;
};

}  // namespace engine
