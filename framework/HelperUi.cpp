/*
 * Tests what the interface has under a screen point and converts between screen and canvas
 * measures. The touch tests share HitsWhileTouching, which gives an empty list unless a finger is
 * down, and then search its hits in order. The conversions read only the transforms they are
 * given.
 */
#include "framework/HelperUi.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace KorvaKit::Utilities::Helper {

namespace {
// The hits under `pos`, topmost first; none while no finger is on the screen.
std::vector<engine::UIRaycastHit> HitsWhileTouching(engine::Vec2 pos) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return {};
    engine::InputSystem* input = engine::InputSystem::Of(*world);
    engine::UISystem* ui = world->GetSystem<engine::UISystem>();
    // A missing input or interface system counts as no touch, so callers need no check of their
    // own.
    if (!input || !ui || input->TouchCount() == 0) return {};
    return ui->RaycastAll(pos);
}
bool IsOrBelow(const engine::SceneObject* hit, const engine::SceneObject& root) {
    return hit && (hit == &root || hit->IsChildOf(root));
}
}  // namespace

bool IsTouchingUIElement(const engine::SceneObject& uiObject, engine::Vec2 pos) {
    for (const engine::UIRaycastHit& hit : HitsWhileTouching(pos))
        if (IsOrBelow(hit.object, uiObject)) return true;
    return false;
}

bool IsTouchingUIElement(engine::Vec2 pos, const engine::SceneObject* allowedObject) {
    const auto hits = HitsWhileTouching(pos);
    if (!allowedObject) return !hits.empty();
    // A hit without an object also counts as something else, because IsOrBelow is false for null.
    for (const engine::UIRaycastHit& hit : hits)
        if (!IsOrBelow(hit.object, *allowedObject)) return true;
    return false;
}

engine::Button* TopUIButtonUnderPointer(engine::Vec2 pos) {
    // The first button in topmost-first order wins. Hits without a button are passed over rather
    // than blocking, so a button behind a plain panel is still found.
    for (const engine::UIRaycastHit& hit : HitsWhileTouching(pos))
        if (hit.object)
            if (auto* button = hit.object->GetComponent<engine::Button>()) return button;
    return nullptr;
}

engine::Vec2 GetScaledUIPosFromScreenPos(const engine::Canvas& scaledCanvas, engine::Vec2 screenPos) {
    const float scale = scaledCanvas.GetTransform().LocalScale().x;
    // The x scale serves both axes: at scale 2, (200, 100) becomes (100, 50).
    return screenPos / scale;
}

engine::UiRect RectTransformToScreenSpace(const engine::RectTransform& transform) {
    const engine::Vec3 lossy = transform.GetTransform().LossyScale();
    const engine::Vec2 size = transform.Size() * engine::Vec2(lossy.x, lossy.y);
    const engine::Vec3 position = transform.GetTransform().Position();
    // A 100 x 50 rect at scale 2 measures 200 x 100; with its world position at (300, 80) the
    // result starts at x 100, y 80.
    return {position.x - size.x, position.y, size.x, size.y};
}

}  // namespace KorvaKit::Utilities::Helper
