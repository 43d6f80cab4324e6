#pragma once
// Helper: debug shapes for development (nothing in the game creates them). Each is a unit primitive with a
// matching collider, placed at a world position and scaled.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"

namespace KorvaKit::Utilities::Helper {

engine::SceneObject& CreateDebugSphere(engine::Vec3 pos, float size, engine::Color color,
                                       engine::Transform* parent = nullptr, bool removeCollider = false);
engine::SceneObject& CreateDebugCube(engine::Vec3 pos, float size, engine::Color color,
                                     engine::Transform* parent = nullptr, bool removeCollider = false);
engine::SceneObject& CreateDebugCube(engine::Vec3 pos, engine::Vec3 size, engine::Color color,
                                     engine::Transform* parent = nullptr, bool removeCollider = false);

}  // namespace KorvaKit::Utilities::Helper
