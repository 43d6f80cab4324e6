#pragma once
// The pose and lens a virtual camera asks for, and what a blend between two of them gives.
#include "engine/base/Math.h"

namespace engine {

struct CameraState {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        CameraState out;
        out.position = math::Lerp(a.position, b.position, t);
        out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, math::Clamp01(t)));
        out.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
        out.nearClipPlane = math::Lerp(a.nearClipPlane, b.nearClipPlane, t);
        out.farClipPlane = math::Lerp(a.farClipPlane, b.farClipPlane, t);
        return out;
    }
};

}  // namespace engine
