/*
 * Points the object along the line from the camera to itself, looking the camera up again whenever
 * the reference is empty.
 */
#include "framework/BillboardFacing.h"

#include "engine/core/World.h"

namespace KorvaKit::Utilities {

void BillboardFacing::Start() { _mainCam.Reset(engine::Camera::Main(GetWorld())); }

void BillboardFacing::LateUpdate() {
    if (!_mainCam) _mainCam.Reset(engine::Camera::Main(GetWorld()));
    engine::Camera* cam = _mainCam.Get();
    if (!cam) return;
    const engine::Vec3 away = GetTransform().Position() - cam->GetTransform().Position();
    // Too close to the camera there is no usable direction to normalise, so the old rotation
    // stays.
    if (engine::math::Length(away) < 0.00001f) return;
    GetTransform().SetForward(engine::math::Normalize(away));
}

}  // namespace KorvaKit::Utilities
