#pragma once
// NavMeshObstacle: a box (m_Center, m_Size in the object's space, scaled with it) that carves every
// navigation surface under it while the component is enabled and m_Carve is set; paths and agents route
// around the hole. Moving the object re-carves once it has moved m_MoveThreshold metres or turned a few
// degrees. Only the object's heading turns the box; tilt is ignored. A box that does not carve has no
// effect (DetourCrowd steers around agents and mesh edges only).
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

class NavMeshObstacle : public Component {
    DORVANE_OBJECT(NavMeshObstacle, Component)

public:
    Vec3 m_Center{0.0f};
    Vec3 m_Size{1.0f};
    bool m_Carve = true;
    float m_MoveThreshold = 0.1f;

    static void Reflect(TypeBuilder<NavMeshObstacle>& t);

    bool Carving() const { return m_Carve; }
    void SetCarving(bool carve);
    void SetCenter(const Vec3& center);
    void SetSize(const Vec3& size);
    // Whether a hole is cut right now.
    bool IsCarved() const { return obstacle.value != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the navigation system: re-carves when the object has moved far enough.
    void FollowTransform();

private:
    void Shape(Vec3& centre, Vec3& halfExtents, float& yawDegrees) const;
    void Place();
    void Lift();
    void Refresh();

    NavigationSystem* system = nullptr;
    NavObstacleId obstacle;
    Vec3 placedCentre{0.0f};
    Vec3 placedHalf{0.0f};
    float placedYaw = 0.0f;
};

}  // namespace engine
