#pragma once
// The pose a constraint starts from each frame. Nothing animates bones at state level, so a constraint
// would otherwise build on its own output of the last frame. It keeps the rotation it found before it
// first wrote and reuses it while the bone still holds what it wrote; when something else (a tween, a
// ragdoll, game code) has moved the bone since, that new rotation becomes the base.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <vector>

namespace engine {

class ConstraintPose {
public:
    Quat BaseLocalRotation(const Transform& t) {
        const Quat current = t.LocalRotation();
        if (!m_hasWritten || std::fabs(glm::dot(current, m_written)) < 1.0f - 1e-6f) m_base = current;
        return m_base;
    }
    void WriteLocalRotation(Transform& t, const Quat& local) {
        t.SetLocalRotation(local);
        m_written = t.LocalRotation();
        m_hasWritten = true;
    }
    // Restores the base and forgets; the next evaluation captures afresh.
    void Release(Transform& t) {
        if (m_hasWritten && std::fabs(glm::dot(t.LocalRotation(), m_written)) >= 1.0f - 1e-6f) t.SetLocalRotation(m_base);
        m_hasWritten = false;
    }
    bool Active() const { return m_hasWritten; }

private:
    Quat m_base{1, 0, 0, 0};
    Quat m_written{1, 0, 0, 0};
    bool m_hasWritten = false;
};

// A weighted source of an aim constraint.
struct WeightedSource {
    Ref<SceneObject> m_Source;
    float m_Weight = 1.0f;
    static void Reflect(TypeBuilder<WeightedSource>& t) {
        t.Field("m_Source", &WeightedSource::m_Source).Field("m_Weight", &WeightedSource::m_Weight);
    }
};

namespace constraint {
// Weighted mean of the live sources' positions; false when no live source has weight.
bool WeightedTarget(const std::vector<WeightedSource>& sources, Vec3& out);
// World rotation that turns `aimAxis` (local) toward `direction`, keeping `upAxis` near `worldUp`.
Quat AimRotation(const Vec3& direction, const Vec3& aimAxis, const Vec3& upAxis, const Vec3& worldUp);

struct AimAxes {
    Vec3 aim;
    Vec3 up;
    Vec3 worldUp;
    Vec3 offsetDegrees;  // Euler, applied after aiming
    // The furthest the aim may turn the object from its animated rotation, in degrees (180: no limit).
    float maxAngleDegrees = 180.0f;
};
// Turns `t` (from the base rotation `pose` keeps) so its aim axis points at `target`, at most
// `axes.maxAngleDegrees` away from the base rotation, blended by `weight` (0 to 1); leaves it as it is
// when the target is at its origin.
void AimAt(ConstraintPose& pose, Transform& t, const Vec3& target, const AimAxes& axes, float weight);
}  // namespace constraint

}  // namespace engine
