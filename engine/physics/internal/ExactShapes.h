#pragma once
// Internal to engine/physics: closed-form ray, sweep and distance tests for the shapes the game is
// mostly made of (boxes, spheres, capsules), used where Bullet would run its general convex cast.
// They follow Bullet's own shape model: rays see a box with its full extents (Bullet's ray cast uses
// the box's support with margin, which is sharp), while sweeps and contact tests see the box rounded
// by its collision margin (GJK adds the margins), exactly as Bullet does. Anything else reports
// Unsupported and the caller falls back to Bullet.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::detail::exact {

struct Shape {
    enum class Kind { None, Box, Sphere, Capsule };
    Kind kind = Kind::None;
    btTransform pose = btTransform::getIdentity();
    btVector3 halfExtents{0, 0, 0};  // box, without its margin
    btScalar margin = 0;             // box
    btScalar radius = 0;             // sphere and capsule
    btScalar halfHeight = 0;         // capsule: centre to each cap's centre
    int axis = 1;                    // capsule: its local up axis
};

// The object's shape when it is one of the three primitives, unscaled; false otherwise.
bool Describe(const btCollisionObject& object, Shape& out);

// A ray from `from` to `to`: the nearest entry below `maxFraction`. A ray that starts inside the shape
// does not hit it.
bool Ray(const Shape& shape, const btVector3& from, const btVector3& to, btScalar maxFraction, btScalar& fraction,
         btVector3& normal);

// A capsule standing along world Y (centre to cap centre `halfSegment`) moved from `from` to `to`.
struct Upright {
    btScalar radius = 0;
    btScalar halfSegment = 0;
};

enum class Outcome { Miss, Hit, Unsupported };

// First touch of the moving capsule: fraction of the move, the shape's outward normal and the touched
// point on the shape. A capsule that starts touching or inside reports fraction 0.
Outcome Sweep(const Shape& shape, const Upright& capsule, const btVector3& from, const btVector3& to, btScalar& fraction,
              btVector3& normal, btVector3& point);

// Distance between the capsule at `centre` and the shape (negative when they overlap).
Outcome Separation(const Shape& shape, const Upright& capsule, const btVector3& centre, btScalar& distance);

// Slab test of a segment (origin, inverse direction) against a box: the entry fraction when it enters
// before `maxFraction`.
inline bool SegmentEntersBox(const btVector3& origin, const btVector3& inverse, const btVector3& lo, const btVector3& hi,
                             btScalar maxFraction, btScalar& entry) {
    // Branch-free: the inverse is finite, so no slab can produce 0 * infinity.
    const btScalar x0 = (lo.x() - origin.x()) * inverse.x();
    const btScalar x1 = (hi.x() - origin.x()) * inverse.x();
    const btScalar y0 = (lo.y() - origin.y()) * inverse.y();
    const btScalar y1 = (hi.y() - origin.y()) * inverse.y();
    const btScalar z0 = (lo.z() - origin.z()) * inverse.z();
    const btScalar z1 = (hi.z() - origin.z()) * inverse.z();
    const btScalar enter = std::max({std::min(x0, x1), std::min(y0, y1), std::min(z0, z1), btScalar(0)});
    const btScalar leave = std::min({std::max(x0, x1), std::max(y0, y1), std::max(z0, z1), maxFraction});
    entry = enter;
    return enter <= leave;
}

// 1/d per axis, with a huge value standing in for 1/0 so the slab test needs no special case.
inline btVector3 InverseDirection(const btVector3& d) {
    btVector3 out;
    for (int i = 0; i < 3; ++i) out[i] = d[i] == btScalar(0) ? btScalar(1e30) : btScalar(1) / d[i];
    return out;
}

}  // namespace engine::detail::exact
