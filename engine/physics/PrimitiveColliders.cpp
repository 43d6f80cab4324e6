// The primitive colliders: box, sphere and capsule.
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Floor for box sides and radii, so a zero size or a zero scale still gives a shape with positive
// extent and volume.
constexpr float kSmallest = 1e-4f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Logs an error naming the object, collider type and field when ok is false, then returns ok
// unchanged so BuildShape can test and report in one expression. The centre is part of the
// callers' test too, so a bad centre is reported under the size field's name.
bool CheckFinite(const Collider& c, const char* field, bool ok) {
    if (!ok) log::Error("physics: {}: {}.{} is not a finite size; the collider is left out", c.GetObject().Path(), c.GetType().Name(), field);
    return ok;
}

float SphereVolume(float r) { return 4.0f / 3.0f * math::kPi * r * r * r; }

}  // namespace

// ---------------------------------------------------------------- box

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("m_Size", &BoxCollider::m_Size); }

// Stores the value as given, negative or zero included; BuildShape does the absolute value and the
// floor when the shape is rebuilt.
void BoxCollider::SetSize(const Vec3& size) {
    m_Size = size;
    MarkShapeDirty();
}

// Leaves out untouched when it returns false. Size (1, 2, 0) at scale (-2, 1, 1) becomes (2, 2,
// 0.0001), and Bullet is given half of that as half extents. The offset keeps the sign of the
// scale, so a mirrored object has its centre mirrored too.
bool BoxCollider::BuildShape(detail::ShapeBuild& out) const {
    if (!CheckFinite(*this, "m_Size", Finite(m_Size) && Finite(Center()))) return false;
    const Vec3 size = glm::max(glm::abs(m_Size * out.scale), Vec3(kSmallest));
    out.shape = std::make_unique<btBoxShape>(detail::ToBt(size * 0.5f));
    out.offset = Center() * out.scale;
    out.volume = size.x * size.y * size.z;
    return true;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("m_Radius", &SphereCollider::m_Radius); }

void SphereCollider::SetRadius(float radius) {
    m_Radius = radius;
    MarkShapeDirty();
}

bool SphereCollider::BuildShape(detail::ShapeBuild& out) const {
    if (!CheckFinite(*this, "m_Radius", std::isfinite(m_Radius) && Finite(Center()))) return false;
    const Vec3 s = glm::abs(out.scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5: the largest absolute axis wins.
    const float r = std::max(std::fabs(m_Radius) * std::max({s.x, s.y, s.z}), kSmallest);
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset = Center() * out.scale;
    out.volume = SphereVolume(r);
    return true;
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("m_Radius", &CapsuleCollider::m_Radius);
    t.Field("m_Height", &CapsuleCollider::m_Height);
    t.Field("m_Direction", &CapsuleCollider::m_Direction);
}

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    m_Direction = direction;
    MarkShapeDirty();
}

bool CapsuleCollider::BuildShape(detail::ShapeBuild& out) const {
    if (!CheckFinite(*this, "m_Radius/m_Height", std::isfinite(m_Radius) && std::isfinite(m_Height) && Finite(Center())))
        return false;
    const Vec3 s = glm::abs(out.scale);
    // Y is the starting case, matching the default branch of the switch below, so any direction
    // other than X or Z is upright in both places.
    float along = s.y;
    float across = std::max(s.x, s.z);
    if (m_Direction == CapsuleDirection::X) {
        along = s.x;
        across = std::max(s.y, s.z);
    } else if (m_Direction == CapsuleDirection::Z) {
        along = s.z;
        across = std::max(s.x, s.y);
    }
    const float r = std::max(std::fabs(m_Radius) * across, kSmallest);
    // m_Height spans the whole capsule, caps included, while Bullet wants only the straight part.
    // With radius 0.5, height 2, direction Y and scale (1, 2, 3), r is 1.5 and the straight part
    // is 2 * 2 - 3 = 1. A height below two radii clamps to 0, which leaves a sphere.
    const float cylinder = std::max(std::fabs(m_Height) * along - 2.0f * r, 0.0f);
    switch (m_Direction) {
        case CapsuleDirection::X: out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
        case CapsuleDirection::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
        default: out.shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
    }
    out.offset = Center() * out.scale;
    // The two half-sphere caps add up to one full sphere.
    out.volume = math::kPi * r * r * cylinder + SphereVolume(r);
    return true;
}

}  // namespace engine
