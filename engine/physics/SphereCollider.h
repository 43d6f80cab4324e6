#pragma once
// A sphere collider. Non-uniform scale uses the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    DORVANE_OBJECT(SphereCollider, Collider)

public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

    static void Reflect(TypeBuilder<SphereCollider>& t);

protected:
    bool BuildShape(detail::ShapeBuild& out) const override;

private:
    float m_Radius = 0.5f;
};

}  // namespace engine
