/*
 * Reads and writes the poses of scene objects and clears their children. Most functions act at
 * once on the transform they are given, while DoMoveDynamic returns a tween whose setter keeps
 * working on later updates. TransformOffset carries a local pose between objects: CopyValue fills
 * it from one and SetOffset writes it to another.
 */
#include "framework/HelperPose.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <memory>

namespace KorvaKit::Utilities::Helper {

void TransformOffset::CopyValue() {
    engine::SceneObject* source = CopyFrom.Get();
    if (!source) return;
    const engine::Transform& t = source->GetTransform();
    Position = t.LocalPosition();
    Rotation = t.LocalEulerAngles();
    Scale = t.LocalScale();
    // With the source dropped, a second call leaves the stored values as they are, even if edited
    // since.
    CopyFrom.Reset();
}

std::string FullObjectPath(const engine::SceneObject& go) { return go.Path(); }

void DeleteAllChilds(engine::Transform& trans) {
    engine::SceneObject& parent = trans.Object();
    const std::size_t count = parent.ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        // Child 0 is taken each time because immediate destruction moves the remaining children
        // down; a rising index would skip every other one.
        engine::SceneObject* first = parent.Child(0);
        if (!first) break;
        parent.GetWorld().DestroyImmediate(*first);
    }
}

engine::Transform& SetOffset(engine::Transform& targetTrans, const TransformOffset& offset) {
    targetTrans.SetLocalPosition(offset.Position);
    targetTrans.SetLocalEulerAngles(offset.Rotation);
    targetTrans.SetLocalScale(offset.Scale);
    return targetTrans;
}

void SnapAndLook(engine::Transform& t, const engine::Transform& target) {
    const engine::Vec3 targetPosition = target.Position();
    const engine::Vec3 position(targetPosition.x, t.Position().y, targetPosition.z);
    t.SetPosition(position);
    const engine::Vec3 forward = target.Forward();
    // The look point shares the object's own height, so a target that tilts up or down does not
    // tilt the object.
    t.LookAt(position + engine::Vec3(forward.x, 0.0f, forward.z));
}

engine::Tween DoMoveDynamic(engine::Transform& trans, const engine::Transform& target, float duration) {
    // The getter and setter are separate closures that outlive this call, so they share the
    // progress through a heap value.
    auto progress = std::make_shared<float>(0.0f);
    const engine::Vec3 start = trans.Position();
    engine::LifeWatch targetLife = target.Object().Life();
    return engine::Tweens::To<float>(
               [progress] { return *progress; },
               [progress, start, &trans, &target, targetLife](float value) {
                   *progress = value;
                   // The target is held by reference and must not be read once its object is gone.
                   // Progress still advances, so the tween can finish.
                   if (!targetLife.Alive()) return;
                   // With start x 0 and progress 0.5, a target at x 10 gives 5; if it has moved to
                   // 20, the same progress gives 10.
                   trans.SetPosition(start + (target.Position() - start) * engine::math::Clamp01(value));
               },
               1.0f, duration)
        .SetTarget(&trans)
        .SetLink(trans.Object().Life());
}

}  // namespace KorvaKit::Utilities::Helper
