/*
 * Keeps one carved box in the navigation world in step with its object. Enabling registers with
 * the NavigationSystem and places the box, FollowTransform moves it, and disabling or destroying
 * lifts it. The obstacle id tells whether a box is placed, and the placed values record the shape
 * last sent.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavHeading.h"
#include "engine/nav/NavigationSystem.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kTurnThreshold = 2.0f;  // degrees of heading before the hole is cut again

}  // namespace

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("m_Center", &NavMeshObstacle::m_Center);
    t.Field("m_Size", &NavMeshObstacle::m_Size);
    t.Field("m_Carve", &NavMeshObstacle::m_Carve);
    t.Field("m_MoveThreshold", &NavMeshObstacle::m_MoveThreshold);
}

void NavMeshObstacle::Shape(Vec3& centre, Vec3& halfExtents, float& yawDegrees) const {
    const Transform& transform = GetTransform();
    centre = transform.TransformPoint(m_Center);
    // The absolute value keeps mirrored objects valid: size (2, 1, 2) with scale (-3, 1, 1) gives
    // half extents (3, 0.5, 1).
    halfExtents = glm::abs(m_Size * transform.LossyScale()) * 0.5f;
    yawDegrees = NavHeadingOf(transform);
}

void NavMeshObstacle::Place() {
    if (!system || obstacle || !m_Carve) return;
    Shape(placedCentre, placedHalf, placedYaw);
    obstacle = system->Navigation().AddObstacle(placedCentre, placedHalf, placedYaw);
}

void NavMeshObstacle::Lift() {
    if (system && obstacle) system->Navigation().RemoveObstacle(obstacle);
    obstacle = {};
}

void NavMeshObstacle::Refresh() {
    // While inactive, changed fields just wait for the Place in OnEnable.
    if (!IsActiveAndEnabled()) return;
    Lift();
    Place();
}

void NavMeshObstacle::SetCarving(bool carve) {
    m_Carve = carve;
    Refresh();
}

void NavMeshObstacle::SetCenter(const Vec3& center) {
    m_Center = center;
    Refresh();
}

void NavMeshObstacle::SetSize(const Vec3& size) {
    m_Size = size;
    Refresh();
}

void NavMeshObstacle::OnEnable() {
    if (!system) system = &NavigationSystem::Install(GetWorld());
    system->Register(*this);
    Place();
}

void NavMeshObstacle::OnDisable() {
    if (system) system->Unregister(*this);
    Lift();
}

void NavMeshObstacle::OnDestroy() {
    if (system) system->Unregister(*this);
    Lift();
}

void NavMeshObstacle::FollowTransform() {
    if (!obstacle) return;
    Vec3 centre, half;
    float yaw = 0.0f;
    Shape(centre, half, yaw);
    // Measured from the last placed pose, not the last call, so slow drift adds up: at 0.04 per
    // call and a threshold of 0.1, the third call moves the box.
    bool moved = math::Distance(centre, placedCentre) >= m_MoveThreshold;
    bool turned = std::fabs(math::DeltaAngle(yaw, placedYaw)) >= kTurnThreshold;
    bool resized = math::Distance(half, placedHalf) > 1e-4f;
    if (!moved && !turned && !resized) return;
    placedCentre = centre;
    placedHalf = half;
    placedYaw = yaw;
    system->Navigation().MoveObstacle(obstacle, centre, half, yaw);
}

}  // namespace engine
