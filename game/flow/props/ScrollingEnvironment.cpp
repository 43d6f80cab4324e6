/*
 * Keeps two tiles moving in a loop built from tweens that restart themselves. Start clones the
 * tile once, and StartSpawn then places both, moves both and, on completion, calls itself with the
 * roles exchanged, so no per-frame code is needed.
 */
#include "game/flow/props/ScrollingEnvironment.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"

namespace Dorvane::Utilities {

void ScrollingEnvironment::Reflect(engine::TypeBuilder<ScrollingEnvironment>& t) {
    t.Field("m_ScrollingObject", &ScrollingEnvironment::m_ScrollingObject);
    t.Field("m_ScrollingDuration", &ScrollingEnvironment::m_ScrollingDuration);
}

void ScrollingEnvironment::Start() { SpawnScrollingObject(); }

void ScrollingEnvironment::SpawnScrollingObject() {
    engine::SceneObject* tile = m_ScrollingObject.Get();
    if (!tile) {
        engine::log::Error("ScrollingEnvironment \"{}\" has no tile (m_ScrollingObject)", GetObject().Path());
        return;
    }
    engine::SceneObject* clone = engine::Assets(GetWorld()).Instantiate(*tile, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), &GetObject());
    if (!clone) return;
    copy.Reset(clone);
    StartSpawn(*tile, *clone);
}

void ScrollingEnvironment::StartSpawn(engine::SceneObject& first, engine::SceneObject& second) {
    // With a length of 20, first goes from 0 to -20 and second from 20 to 0. At the exchange
    // second is already at 0 and only the other one jumps, to 20. Both tiles need the same z scale
    // for this to join up.
    const float length = first.GetTransform().LocalScale().z;
    // These are world positions: the loop runs through the world's origin wherever this object
    // stands.
    first.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    second.GetTransform().SetPosition({0.0f, 0.0f, length});
    scrollingPoint1 = {0.0f, 0.0f, first.GetTransform().Position().z - length};
    scrollingPoint2 = {0.0f, 0.0f, second.GetTransform().Position().z - second.GetTransform().LocalScale().z};
    engine::DOMove(first.GetTransform(), scrollingPoint1, m_ScrollingDuration).SetEase(engine::Ease::Linear).SetLink(Life());
    engine::SceneObject* a = &first;
    engine::SceneObject* b = &second;
    // Only this tween carries the callback, so each round starts one new round; the linear ease
    // keeps the speed even across the exchange.
    engine::DOMove(second.GetTransform(), scrollingPoint2, m_ScrollingDuration)
        .SetEase(engine::Ease::Linear)
        .SetLink(Life())
        .OnComplete([this, a, b] { StartSpawn(*b, *a); });
}

}  // namespace Dorvane::Utilities
