#pragma once
// Helper: what lies under a touch on the interface, and interface rectangles in screen terms. The touch
// tests answer false (or nothing) whenever no finger is on the screen, whatever lies under `pos`.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
}  // namespace engine

namespace KorvaKit::Utilities::Helper {

// Whether anything the interface ray cast hits at `pos` is `uiObject` or lies below it.
bool IsTouchingUIElement(const engine::SceneObject& uiObject, engine::Vec2 pos);
// Without `allowedObject`: whether anything is hit. With it: whether something other than it (or its
// children) is hit.
bool IsTouchingUIElement(engine::Vec2 pos, const engine::SceneObject* allowedObject = nullptr);
// The button of the topmost hit that carries one.
engine::Button* TopUIButtonUnderPointer(engine::Vec2 pos);

// Both components divided by the canvas's local x scale.
engine::Vec2 GetScaledUIPosFromScreenPos(const engine::Canvas& scaledCanvas, engine::Vec2 screenPos);
// Size = the rect's size times the world scale; x = world x - size x, y = world y.
engine::UiRect RectTransformToScreenSpace(const engine::RectTransform& transform);

}  // namespace KorvaKit::Utilities::Helper
