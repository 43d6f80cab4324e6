#pragma once
// CameraShaker: runs shake instances and adds their sum to a camera's pose each frame, after the brain
// has placed it: a position offset along the camera's own axes and a rotation offset (Euler degrees).
// The target is m_Target, or the main camera when empty. The shaker remembers the pose it wrote; when
// the target still holds it next frame (nothing else moved the camera) it shakes around the same base,
// otherwise around the new pose. When every shake has ended the base pose is restored exactly.
#include "engine/camera/ShakeInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <vector>

namespace engine {

class CameraShaker : public Component {
    DORVANE_OBJECT(CameraShaker, Component)

public:
    Ref<SceneObject> m_Target;
    Vec3 m_DefaultPositionInfluence{0.15f, 0.15f, 0.15f};
    Vec3 m_DefaultRotationInfluence{1.0f, 1.0f, 1.0f};
    bool m_IgnoreTimeScale = false;

    static void Reflect(TypeBuilder<CameraShaker>& t);

    // A one-off shake with the default influences.
    ShakeInstance& ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    ShakeInstance& ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                             const Vec3& positionInfluence, const Vec3& rotationInfluence);
    // A sustained shake fading in over `fadeInTime`; keep the reference to StartFadeOut it.
    ShakeInstance& StartShake(float magnitude, float roughness, float fadeInTime);

    const std::vector<std::unique_ptr<ShakeInstance>>& Shakes() const { return m_shakes; }
    std::size_t ActiveShakeCount() const { return m_shakes.size(); }
    const Vec3& PositionOffset() const { return m_positionOffset; }
    const Vec3& RotationOffset() const { return m_rotationOffset; }

    // One step; the CameraSystem calls it after the brains.
    void Apply(float scaledDelta, float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* TargetTransform() const;
    void Restore();

    std::vector<std::unique_ptr<ShakeInstance>> m_shakes;
    Vec3 m_positionOffset{0.0f};
    Vec3 m_rotationOffset{0.0f};
    Ref<SceneObject> m_applied;  // the object that carries our offset
    Vec3 m_basePosition{0.0f};
    Quat m_baseRotation{1, 0, 0, 0};
    Vec3 m_writtenPosition{0.0f};
    Quat m_writtenRotation{1, 0, 0, 0};
};

}  // namespace engine
