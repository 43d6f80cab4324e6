/*
 * Builds the display's property tweens from one template that pairs a getter with a setter. Each
 * public function only chooses the two accessors and the value type, and the template adds the
 * target and the life link. Scale is the exception and goes through the engine's own transform
 * tween. The caller gets the tween back and can still add an ease, a callback or a place in a
 * sequence.
 */
#include "game/ui/hud/HudTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Dorvane::UI::HudTweens {

namespace {
// T is deduced from the target value, so the same code animates a float, a Vec2 or a Color.
template <typename C, typename T, typename Get, typename Set>
engine::Tween Of(C& component, T to, float duration, Get get, Set set) {
    // The lambdas run long after this call returns, so they copy a Ref and test it on every use.
    // With the component gone, the getter yields a zero-initialised value and the setter does
    // nothing.
    engine::Ref<C> ref(&component);
    return engine::Tweens::To<T>([ref, get] { return ref ? get(*ref) : T{}; },
                                 [ref, set](T v) {
                                     if (ref) set(*ref, v);
                                 },
                                 to, duration)
        .SetTarget(&component)
        .SetLink(component.Life());
}
}  // namespace

engine::Tween Fade(engine::CanvasGroup& group, float to, float duration) {
    return Of(group, to, duration, [](engine::CanvasGroup& g) { return g.Alpha(); }, [](engine::CanvasGroup& g, float a) { g.SetAlpha(a); });
}

engine::Tween Fade(engine::Graphic& graphic, float to, float duration) {
    return Of(graphic, to, duration, [](engine::Graphic& g) { return g.Alpha(); }, [](engine::Graphic& g, float a) { g.SetAlpha(a); });
}

engine::Tween Colour(engine::Graphic& graphic, engine::Color to, float duration) {
    return Of(graphic, to, duration, [](engine::Graphic& g) { return g.GetColor(); }, [](engine::Graphic& g, engine::Color c) { g.SetColor(c); });
}

engine::Tween Fill(engine::Image& image, float to, float duration) {
    return Of(image, to, duration, [](engine::Image& i) { return i.FillAmount(); }, [](engine::Image& i, float f) { i.SetFillAmount(f); });
}

engine::Tween AnchoredPosition(engine::RectTransform& rect, engine::Vec2 to, float duration) {
    return Of(rect, to, duration, [](engine::RectTransform& r) { return r.AnchoredPosition(); },
              [](engine::RectTransform& r, engine::Vec2 p) { r.SetAnchoredPosition(p); });
}

engine::Tween AnchorMin(engine::RectTransform& rect, engine::Vec2 to, float duration) {
    return Of(rect, to, duration, [](engine::RectTransform& r) { return r.AnchorMin(); },
              [](engine::RectTransform& r, engine::Vec2 p) { r.SetAnchorMin(p); });
}

engine::Tween AnchorMax(engine::RectTransform& rect, engine::Vec2 to, float duration) {
    return Of(rect, to, duration, [](engine::RectTransform& r) { return r.AnchorMax(); },
              [](engine::RectTransform& r, engine::Vec2 p) { r.SetAnchorMax(p); });
}

engine::Tween SizeDelta(engine::RectTransform& rect, engine::Vec2 to, float duration) {
    return Of(rect, to, duration, [](engine::RectTransform& r) { return r.SizeDelta(); },
              [](engine::RectTransform& r, engine::Vec2 s) { r.SetSizeDelta(s); });
}

engine::Tween Scale(engine::Transform& transform, float to, float duration) { return engine::DOScale(transform, to, duration); }

engine::Tween CharacterSpacing(engine::Text& text, float from, float to, float duration) {
    // Set before the tween is built, so the getter finds this value as its starting point and the
    // old spacing is not shown in the meantime.
    text.SetCharacterSpacing(from);
    return Of(text, to, duration, [](engine::Text& t) { return t.CharacterSpacing(); }, [](engine::Text& t, float s) { t.SetCharacterSpacing(s); });
}

}  // namespace Dorvane::UI::HudTweens
