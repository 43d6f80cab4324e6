/*
 * Declares a capsule shape set by radius, total height and axis, which BuildShape turns into the
 * physics shape.
 */
#pragma once
// A capsule collider along one local axis; the height includes both caps.
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
    DORVANE_OBJECT(CapsuleCollider, Collider)

public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return m_Direction; }
    void SetDirection(CapsuleDirection direction);

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    bool BuildShape(detail::ShapeBuild& out) const override;

private:
    float m_Radius = 0.5f;
    // With the default radius of 0.5 the caps take 1.0 of this height, leaving a straight middle
    // part of 1.0.
    float m_Height = 2.0f;
    CapsuleDirection m_Direction = CapsuleDirection::Y;
};

}  // namespace engine
