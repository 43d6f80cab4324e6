#pragma once
// Tweens of interface properties that the heads-up display animates: each is targeted at the component it
// changes (so Tweens::Kill(component) stops it) and dies with that component.
#include "engine/base/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Dorvane::UI::HudTweens {

engine::Tween Fade(engine::CanvasGroup& group, float to, float duration);
engine::Tween Fade(engine::Graphic& graphic, float to, float duration);
engine::Tween Colour(engine::Graphic& graphic, engine::Color to, float duration);
engine::Tween Fill(engine::Image& image, float to, float duration);
engine::Tween AnchoredPosition(engine::RectTransform& rect, engine::Vec2 to, float duration);
engine::Tween AnchorMin(engine::RectTransform& rect, engine::Vec2 to, float duration);
engine::Tween AnchorMax(engine::RectTransform& rect, engine::Vec2 to, float duration);
engine::Tween SizeDelta(engine::RectTransform& rect, engine::Vec2 to, float duration);
// Uniform scale of the transform.
engine::Tween Scale(engine::Transform& transform, float to, float duration);
engine::Tween CharacterSpacing(engine::Text& text, float from, float to, float duration);

}  // namespace Dorvane::UI::HudTweens
