/*
 * Answers ray, sweep and distance queries by reducing each one to a segment or a point against a
 * grown target. Describe copies a Bullet object's shape and pose into a Shape, which Ray, Sweep
 * and Separation then read. Sweep shrinks the moving upright capsule to its centre by adding its
 * length and radius to the target, and both it and Ray share the segment helpers. Box work is done
 * in the box's own frame and results return to world space. Sweep and Separation need a capsule
 * target, or one axis of a box, to stand along world Y and answer Unsupported otherwise.
 */
#include "engine/physics/internal/ExactShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::detail::exact {

namespace {

constexpr btScalar kParallel = btScalar(1e-6);

btScalar Clamp(btScalar v, btScalar lo, btScalar hi) { return v < lo ? lo : (v > hi ? hi : v); }

btScalar DistanceSqToSegment(const btVector3& point, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    // A zero-length segment would divide by zero, so it is measured as the single point a.
    const btScalar s = length2 > 0 ? Clamp((point - a).dot(ab) / length2, 0, 1) : 0;
    return (point - (a + ab * s)).length2();
}

// Entry of the segment o + t·d (t in [0, 1]) into a sphere; `inside` when it starts in it.
bool SegmentSphere(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar radius, btScalar& t,
                   bool& inside) {
    const btVector3 m = o - centre;
    const btScalar c = m.length2() - radius * radius;
    // Touching the surface counts as inside. Past this check c is positive, so with b negative any
    // real root lies ahead of the start.
    inside = c <= 0;
    if (inside) {
        t = 0;
        return true;
    }
    const btScalar b = m.dot(d);
    // A zero move gives b = 0 and leaves here too, before the division by a.
    if (b >= 0) return false;  // moving away
    const btScalar a = d.length2();
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    // The smaller root is the entry. From (-3,0,0) with d = (4,0,0) and radius 1 at the origin, a
    // = 16, b = -12, c = 8 and disc = 16, so t = (12 - 4) / 16 = 0.5, which is x = -1.
    t = (-b - std::sqrt(disc)) / a;
    return t <= 1;
}

// Entry of the segment o + t·d into the capsule around p..q; `inside` when it starts in it.
bool SegmentCapsule(const btVector3& o, const btVector3& d, const btVector3& p, const btVector3& q, btScalar radius,
                    btScalar& t, bool& inside) {
    inside = DistanceSqToSegment(o, p, q) <= radius * radius;
    if (inside) {
        t = 0;
        return true;
    }
    btScalar best = BT_LARGE_FLOAT;
    const btVector3 axis = q - p;
    const btScalar ll = axis.length2();
    if (ll > 0) {
        const btVector3 m = o - p;
        const btScalar md = m.dot(axis);
        const btScalar nd = d.dot(axis);
        const btScalar a = d.length2() * ll - nd * nd;
        // a is |d|²·|axis|² times the squared sine of the angle between them. A zero move or one
        // nearly along the axis would divide by almost nothing, so the side is skipped and the
        // caps decide.
        if (a > kParallel * ll * d.length2()) {
            // The cylinder quadratic is multiplied through by ll, which avoids normalizing the
            // axis. With o = (-3,0,0), d = (6,0,0), axis ends (0,-1,0) and (0,1,0) and radius 1: a
            // = 144, b = -72, c = 32, disc = 576, side = 48 / 144 = 1/3.
            const btScalar b = ll * m.dot(d) - md * nd;
            const btScalar c = ll * (m.length2() - radius * radius) - md * md;
            const btScalar disc = b * b - a * c;
            if (disc >= 0) {
                const btScalar side = (-b - std::sqrt(disc)) / a;
                const btScalar along = md + side * nd;
                // along is the position on the axis scaled by ll, so 0..ll spans p to q. A hit on
                // the endless cylinder beyond that range is not on the capsule.
                if (side >= 0 && side <= 1 && along >= 0 && along <= ll) best = side;
            }
        }
    }
    btScalar cap = 0;
    bool ignored = false;
    // Both cap spheres lie within the capsule, so neither can be entered before it and the
    // smallest fraction is the true entry. With a zero-length axis the two coincide and one test
    // is enough.
    if (SegmentSphere(o, d, p, radius, cap, ignored) && cap < best) best = cap;
    if (ll > 0 && SegmentSphere(o, d, q, radius, cap, ignored) && cap < best) best = cap;
    if (best > 1) return false;
    t = best;
    return true;
}

// Bits 1, 2 and 4 pick the positive side of x, y and z: 5 gives (+x, -y, +z). Flipping one bit
// moves along one edge to the neighbouring corner.
btVector3 Corner(const btVector3& e, int bits) {
    return {(bits & 1) ? e.x() : -e.x(), (bits & 2) ? e.y() : -e.y(), (bits & 4) ? e.z() : -e.z()};
}

// Entry of the segment into the box `e` (half extents, centred) rounded by `radius`, in the box frame.
bool SegmentRoundedBox(const btVector3& o, const btVector3& d, const btVector3& e, btScalar radius, btScalar& t) {
    const btVector3 grown = e + btVector3(radius, radius, radius);
    btScalar entry = 0;
    // The sharp grown box encloses the rounded one, so missing it is a final miss. Its entry point
    // only tells which part of the rounded surface to test next.
    if (!SegmentEntersBox(o, InverseDirection(d), -grown, grown, 1, entry)) return false;
    const btVector3 p = o + d * entry;
    int below = 0;
    int above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -e[i]) below |= 1 << i;
        if (p[i] > e[i]) above |= 1 << i;
    }
    const int outside = below | above;
    bool inside = false;
    // True for no bit or a single bit. There the flat sides of the grown and the rounded box
    // coincide, so the slab entry is already exact.
    if ((outside & (outside - 1)) == 0) {  // inside, or in front of one face
        t = entry;
        return true;
    }
    if (outside == 7) {  // a corner: the three edges that meet there
        btScalar best = BT_LARGE_FLOAT;
        btScalar edge = 0;
        // Each flip toggles one axis of the nearest corner, giving the far end of one edge. All
        // three must be tried because the first capsule hit need not be the earliest.
        for (int flip : {1, 2, 4})
            if (SegmentCapsule(o, d, Corner(e, above), Corner(e, above ^ flip), radius, edge, inside) && edge < best) best = edge;
        if (best > 1) return false;
        t = best;
        return true;
    }
    // Two axes are outside, so one edge is left, running along the third axis. With x above and y
    // below, above = 1 and below = 2: the ends are corners 5 and 1, (+x,-y,+z) and (+x,-y,-z).
    return SegmentCapsule(o, d, Corner(e, below ^ 7), Corner(e, above), radius, t, inside);
}

// Outward normal of the box `e` at (or nearest to) `p`, in the box frame.
btVector3 BoxNormal(const btVector3& p, const btVector3& e) {
    // Outside the box this is the vector from its nearest point to p, which turns smoothly around
    // edges and corners. Inside it is zero, and the face with the least depth is used instead: for
    // e = (1,1,1) and p = (0.9,0.2,0) the depths are 0.1, 0.8 and 1, giving +x.
    btVector3 n(p.x() - Clamp(p.x(), -e.x(), e.x()), p.y() - Clamp(p.y(), -e.y(), e.y()), p.z() - Clamp(p.z(), -e.z(), e.z()));
    if (n.length2() > btScalar(1e-12)) return n.normalized();
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar depth = e[i] - std::fabs(p[i]);
        if (depth < least) {
            least = depth;
            axis = i;
        }
    }
    n.setZero();
    n[axis] = p[axis] >= 0 ? 1 : -1;
    return n;
}

// The box's local axis that stands along world Y, or -1 when it is tilted.
int UprightAxis(const btMatrix3x3& basis) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(basis[1][i]) > 1 - kParallel) return i;
    return -1;
}

// Upright capsule against a vertical segment (centre, half length) with a radius: a sphere or an
// upright capsule, both seen in world space.
Outcome SweepVertical(const btVector3& centre, btScalar halfLength, btScalar targetRadius, const Upright& capsule,
                      const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal, btVector3& point) {
    const btVector3 d = to - from;
    const btScalar combined = targetRadius + capsule.radius;
    {
        // Seen from above the target is a disc: a move whose track stays outside it cannot touch.
        const btScalar px = centre.x() - from.x();
        const btScalar pz = centre.z() - from.z();
        const btScalar dd = d.x() * d.x() + d.z() * d.z();
        const btScalar s = dd > 0 ? Clamp((px * d.x() + pz * d.z()) / dd, 0, 1) : 0;
        const btScalar ex = px - d.x() * s;
        const btScalar ez = pz - d.z() * s;
        // The small slack leaves borderline tracks to the full test, so rounding here cannot
        // discard a touch.
        if (ex * ex + ez * ez > combined * combined * btScalar(1.0001) + btScalar(1e-8)) return Outcome::Miss;
    }
    // The two vertical segments add up to one of half length reach and the radii to combined, so
    // the moving capsule becomes the point `from`.
    const btScalar reach = halfLength + capsule.halfSegment;
    const btVector3 up(0, reach, 0);
    btScalar t = 0;
    bool inside = false;
    if (!SegmentCapsule(from, d, centre - up, centre + up, combined, t, inside)) return Outcome::Miss;
    const btVector3 at = from + d * t;
    const btVector3 nearest = centre + btVector3(0, Clamp(at.y() - centre.y(), -reach, reach), 0);
    btVector3 n = at - nearest;
    // With the centres' axes coinciding there is no direction to normalize, so the normal opposes
    // the move, or points up when there is no move.
    n = n.length2() > btScalar(1e-12) ? n.normalized() : (d.length2() > 0 ? -d.normalized() : btVector3(0, 1, 0));
    const btScalar lo = std::max(at.y() - capsule.halfSegment, centre.y() - halfLength);
    const btScalar hi = std::min(at.y() + capsule.halfSegment, centre.y() + halfLength);
    // The contact height is the middle of the stretch both segments share, or the target's nearer
    // end when they share none. A target spanning -1..1 and a capsule spanning 0.5..2.5 share
    // 0.5..1, giving 0.75.
    const btScalar y = lo <= hi ? (lo + hi) * btScalar(0.5) : (at.y() > centre.y() ? centre.y() + halfLength : centre.y() - halfLength);
    fraction = t;
    normal = n;
    point = btVector3(centre.x(), y, centre.z()) + n * targetRadius;
    return Outcome::Hit;
}

}  // namespace

// On false, `out` may already be partly filled, so it must not be used. The pose is a copy and
// does not follow the object when it moves later.
bool Describe(const btCollisionObject& object, Shape& out) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(shape);
            out.kind = Shape::Kind::Box;
            out.halfExtents = box->getHalfExtentsWithoutMargin();
            out.margin = box->getMargin();
            // A box thinner than twice its margin is not the rounded box the closed form assumes.
            if (out.halfExtents.x() < 0 || out.halfExtents.y() < 0 || out.halfExtents.z() < 0) return false;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = Shape::Kind::Sphere;
            out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            out.kind = Shape::Kind::Capsule;
            out.radius = capsule->getRadius();
            out.halfHeight = capsule->getHalfHeight();
            out.axis = capsule->getUpAxis();
            break;
        }
        default: return false;
    }
    out.pose = object.getWorldTransform();
    return true;
}

bool Ray(const Shape& shape, const btVector3& from, const btVector3& to, btScalar maxFraction, btScalar& fraction,
         btVector3& normal) {
    const btVector3 d = to - from;
    const btVector3& centre = shape.pose.getOrigin();
    btScalar t = 0;
    bool inside = false;
    switch (shape.kind) {
        case Shape::Kind::Sphere: {
            // Requiring t below maxFraction lets a caller pass its best fraction so far and get
            // only closer hits.
            if (!SegmentSphere(from, d, centre, shape.radius, t, inside) || inside || t >= maxFraction) return false;
            normal = (from + d * t - centre).normalized();
            break;
        }
        case Shape::Kind::Capsule: {
            const btVector3 half = shape.pose.getBasis().getColumn(shape.axis) * shape.halfHeight;
            if (!SegmentCapsule(from, d, centre - half, centre + half, shape.radius, t, inside) || inside || t >= maxFraction)
                return false;
            const btVector3 at = from + d * t;
            const btVector3 axis = half * 2;
            const btScalar ll = axis.length2();
            const btScalar s = ll > 0 ? Clamp((at - (centre - half)).dot(axis) / ll, 0, 1) : 0;
            normal = (at - (centre - half + axis * s)).normalized();
            break;
        }
        case Shape::Kind::Box: {
            const btMatrix3x3& basis = shape.pose.getBasis();
            // Multiplying a vector by the basis from the left applies the transpose, which for a
            // rotation is the inverse: world to box frame.
            const btVector3 o = (from - centre) * basis;
            const btVector3 dl = (d) * basis;
            const btVector3 e = shape.halfExtents + btVector3(shape.margin, shape.margin, shape.margin);
            if (std::fabs(o.x()) <= e.x() && std::fabs(o.y()) <= e.y() && std::fabs(o.z()) <= e.z()) return false;
            const btVector3 inverse = InverseDirection(dl);
            // Starting at 0 and maxFraction limits the slabs to the usable part of the ray. For e
            // = 1, o = -3 and a local move of 4, the slab spans 0.5 to 1, so enter becomes 0.5.
            btScalar enter = 0;
            btScalar leave = maxFraction;
            int face = -1;
            for (int i = 0; i < 3; ++i) {
                btScalar a = (-e[i] - o[i]) * inverse[i];
                btScalar b = (e[i] - o[i]) * inverse[i];
                if (a > b) std::swap(a, b);
                if (a > enter) {
                    enter = a;
                    face = i;
                }
                if (b < leave) leave = b;
                if (!(enter <= leave)) return false;
            }
            if (face < 0 || !(enter < maxFraction)) return false;
            t = enter;
            btVector3 n(0, 0, 0);
            // Moving towards positive enters through the negative face, so the normal opposes the
            // ray on that axis.
            n[face] = dl[face] > 0 ? -1 : 1;
            normal = basis * n;
            break;
        }
        default: return false;
    }
    fraction = t;
    return true;
}

Outcome Sweep(const Shape& shape, const Upright& capsule, const btVector3& from, const btVector3& to, btScalar& fraction,
              btVector3& normal, btVector3& point) {
    switch (shape.kind) {
        case Shape::Kind::Sphere:
            return SweepVertical(shape.pose.getOrigin(), 0, shape.radius, capsule, from, to, fraction, normal, point);
        case Shape::Kind::Capsule:
            if (std::fabs(shape.pose.getBasis()[1][shape.axis]) <= 1 - kParallel) return Outcome::Unsupported;
            return SweepVertical(shape.pose.getOrigin(), shape.halfHeight, shape.radius, capsule, from, to, fraction, normal,
                                 point);
        case Shape::Kind::Box: {
            const btMatrix3x3& basis = shape.pose.getBasis();
            const int k = UprightAxis(basis);
            if (k < 0) return Outcome::Unsupported;
            const btVector3& centre = shape.pose.getOrigin();
            const btVector3 o = (from - centre) * basis;
            const btVector3 d = (to - from) * basis;
            const btVector3& e = shape.halfExtents;
            btVector3 grown = e;
            // The capsule's length is added only along the upright axis and its radius joins the
            // margin as rounding, so its centre can be swept as a point.
            grown[k] += capsule.halfSegment;
            btScalar t = 0;
            if (!SegmentRoundedBox(o, d, grown, shape.margin + capsule.radius, t)) return Outcome::Miss;
            const btVector3 at = o + d * t;
            const btVector3 n = BoxNormal(at, grown);
            btVector3 touched;
            for (int i = 0; i < 3; ++i) touched[i] = Clamp(at[i], -e[i], e[i]);
            const btScalar lo = std::max(at[k] - capsule.halfSegment, -e[k]);
            const btScalar hi = std::min(at[k] + capsule.halfSegment, e[k]);
            touched[k] = lo <= hi ? (lo + hi) * btScalar(0.5) : (at[k] > 0 ? e[k] : -e[k]);
            fraction = t;
            normal = basis * n;
            // touched lies on the box without margin; stepping out by the margin puts it on the
            // rounded surface.
            point = shape.pose(touched + n * shape.margin);
            return Outcome::Hit;
        }
        default: return Outcome::Unsupported;
    }
}

// Hit here means that distance was filled in, not that the shapes touch.
Outcome Separation(const Shape& shape, const Upright& capsule, const btVector3& centre, btScalar& distance) {
    switch (shape.kind) {
        case Shape::Kind::Sphere:
        case Shape::Kind::Capsule: {
            btScalar halfLength = 0;
            if (shape.kind == Shape::Kind::Capsule) {
                if (std::fabs(shape.pose.getBasis()[1][shape.axis]) <= 1 - kParallel) return Outcome::Unsupported;
                halfLength = shape.halfHeight;
            }
            const btVector3 delta = centre - shape.pose.getOrigin();
            // Vertical segments that overlap in height have no gap, leaving the horizontal
            // distance. With delta (3,5,0), halfSegment 1 and a sphere, gap is 4 and the axes are
            // 5 apart; radii of 0.5 each leave 4.
            const btScalar gap = std::max(btScalar(0), std::fabs(delta.y()) - halfLength - capsule.halfSegment);
            distance = std::sqrt(delta.x() * delta.x() + delta.z() * delta.z() + gap * gap) - shape.radius - capsule.radius;
            return Outcome::Hit;
        }
        case Shape::Kind::Box: {
            const btMatrix3x3& basis = shape.pose.getBasis();
            const int k = UprightAxis(basis);
            if (k < 0) return Outcome::Unsupported;
            const btVector3 p = (centre - shape.pose.getOrigin()) * basis;
            const btVector3& e = shape.halfExtents;
            btScalar sum = 0;
            for (int i = 0; i < 3; ++i) {
                const btScalar out = i == k ? std::max(btScalar(0), std::fabs(p[i]) - capsule.halfSegment - e[i])
                                            : std::fabs(p[i]) - std::min(std::fabs(p[i]), e[i]);
                sum += out * out;
            }
            // Once the capsule's segment reaches the box without margin, sum is 0, so the result
            // never drops below -(margin + radius).
            distance = std::sqrt(sum) - shape.margin - capsule.radius;
            return Outcome::Hit;
        }
        default: return Outcome::Unsupported;
    }
}

}  // namespace engine::detail::exact
