#pragma once
// Helper: scene-tree and pose utilities.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <string>

namespace KorvaKit::Utilities::Helper {

// A local pose authored as data (rotation as Euler angles in degrees).
struct TransformOffset {
    engine::Ref<engine::SceneObject> CopyFrom;  // source for CopyValue; cleared after copying
    engine::Vec3 Position{0.0f};
    engine::Vec3 Rotation{0.0f};
    engine::Vec3 Scale{1.0f};

    // Takes CopyFrom's local pose (each angle in 0..360), then forgets CopyFrom; nothing without one.
    void CopyValue();

    static void Reflect(engine::TypeBuilder<TransformOffset>& t) {
        t.Field("CopyFrom", &TransformOffset::CopyFrom);
        t.Field("Position", &TransformOffset::Position);
        t.Field("Rotation", &TransformOffset::Rotation);
        t.Field("Scale", &TransformOffset::Scale);
    }
};

// "Root/Child/Object".
std::string FullObjectPath(const engine::SceneObject& go);
// Destroys every child at once (not at the end of the frame).
void DeleteAllChilds(engine::Transform& trans);
// Applies the offset as the local pose; returns `targetTrans`.
engine::Transform& SetOffset(engine::Transform& targetTrans, const TransformOffset& offset);
// Moves `t` to the target's x and z at its own height and faces it along the target's flattened forward.
void SnapAndLook(engine::Transform& t, const engine::Transform& target);
// Moves `trans` onto a target that may itself be moving: each update places it at
// start + (target now - start) * progress. Tied to `trans`'s object; stops following a destroyed target.
engine::Tween DoMoveDynamic(engine::Transform& trans, const engine::Transform& target, float duration);

}  // namespace KorvaKit::Utilities::Helper
