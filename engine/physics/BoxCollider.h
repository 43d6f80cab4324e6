#pragma once
// An oriented box collider.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    DORVANE_OBJECT(BoxCollider, Collider)

public:
    // Edge lengths in local space, before the object's scale.
    const Vec3& Size() const { return m_Size; }
    void SetSize(const Vec3& size);

    static void Reflect(TypeBuilder<BoxCollider>& t);

protected:
    bool BuildShape(detail::ShapeBuild& out) const override;

private:
    Vec3 m_Size{1.0f};
};

}  // namespace engine
