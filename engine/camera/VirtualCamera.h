#pragma once
// VirtualCamera: a camera pose the CameraBrain may pick. The live virtual camera (active and enabled)
// with the highest priority drives the main camera; among equals the one enabled last wins.
//
// Without a follow target its pose is its own transform. With m_Follow it stands at the target plus
// m_FollowOffset (in the target's frame per m_Binding); with m_LookAt it turns toward that target, else it
// keeps its own rotation (or, following, the target's yaw). The pose it computes is written back to its
// transform, so game code reading the virtual camera sees where it is.
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>

namespace engine {

enum class FollowBinding {
    WorldSpace,         // offset in world axes
    LockToTargetYaw,    // offset turns with the target's heading only
    LockToTarget,       // offset turns with the target's full rotation
};

class VirtualCamera : public Component {
    DORVANE_OBJECT(VirtualCamera, Component)

public:
    int m_Priority = 10;
    Ref<SceneObject> m_Follow;
    Ref<SceneObject> m_LookAt;
    Vec3 m_FollowOffset{0.0f, 0.0f, -10.0f};
    FollowBinding m_Binding = FollowBinding::LockToTargetYaw;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 5000.0f;

    static void Reflect(TypeBuilder<VirtualCamera>& t);

    int Priority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    const Vec3& FollowOffset() const { return m_FollowOffset; }
    void SetFollowOffset(const Vec3& offset) { m_FollowOffset = offset; }
    bool IsLive() const { return IsActiveAndEnabled(); }

    // Computes this frame's pose (and moves the transform there when following or looking at).
    const CameraState& UpdateState();
    const CameraState& State() const { return m_state; }
    // Increases each time the camera goes live; newer wins a priority tie.
    std::uint64_t ActivationStamp() const { return m_stamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraState m_state;
    std::uint64_t m_stamp = 0;
};

}  // namespace engine
