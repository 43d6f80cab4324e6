/*
 * Whatever its type, a spline is evaluated as cubic Bézier curves that CurveControls derives from
 * the knots. EnsureTable samples them into a table of running distances, and Locate uses it to
 * turn a fraction t of the length into a curve and its parameter u, so equal steps in t cover
 * nearly equal distances. Project goes the other way, from a point to t. The setters only mark the
 * table dirty; the next query that needs it rebuilds it, so even const calls can write to it.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Project computes table indices from this number, so EnsureTable must add exactly this many
// samples per curve.
constexpr std::size_t kSamplesPerCurve = 32;
}

void SplineKnot::Reflect(TypeBuilder<SplineKnot>& t) {
    t.Field("m_Position", &SplineKnot::m_Position)
        .Field("m_TangentIn", &SplineKnot::m_TangentIn)
        .Field("m_TangentOut", &SplineKnot::m_TangentOut)
        .Field("m_Rotation", &SplineKnot::m_Rotation);
}

void RegisterSplineEnums() { RegisterEnum<SplineType>({{"CatmullRom", 0}, {"Bezier", 1}, {"Linear", 2}}); }

Spline::Spline(std::vector<SplineKnot> knots, SplineType type, bool closed)
    : m_knots(std::move(knots)), m_type(type), m_closed(closed) {}

void Spline::SetKnots(std::vector<SplineKnot> knots) {
    m_knots = std::move(knots);
    m_dirty = true;
}

void Spline::SetType(SplineType type) {
    m_type = type;
    m_dirty = true;
}

void Spline::SetClosed(bool closed) {
    m_closed = closed;
    m_dirty = true;
}

// Four knots give three curves when open and four when closed, the last one leading back to the
// first knot.
std::size_t Spline::CurveCount() const {
    if (m_knots.size() < 2) return 0;
    return m_closed ? m_knots.size() : m_knots.size() - 1;
}

// Needs at least one knot for the modulo. The wrapped `j` gives a closed spline its final curve.
Spline::Bezier Spline::CurveControls(std::size_t index) const {
    const std::size_t n = m_knots.size();
    const std::size_t i = index % n;
    const std::size_t j = (index + 1) % n;
    const Vec3& pi = m_knots[i].m_Position;
    const Vec3& pj = m_knots[j].m_Position;
    switch (m_type) {
        case SplineType::Linear:
            // Controls at the thirds make the cubic a straight line run at constant speed.
            return {pi, math::Lerp(pi, pj, 1.0f / 3.0f), math::Lerp(pi, pj, 2.0f / 3.0f), pj};
        case SplineType::Bezier:
            // Tangents are offsets from their own knot, not positions.
            return {pi, pi + m_knots[i].m_TangentOut, pj + m_knots[j].m_TangentIn, pj};
        case SplineType::CatmullRom: {
            // Centripetal Catmull-Rom (never loops or overshoots on unevenly spaced knots), in Bézier form.
            // Open ends mirror their neighbour, so the end tangent follows the first/last segment.
            Vec3 before = (m_closed || i > 0) ? m_knots[(i + n - 1) % n].m_Position : pi * 2.0f - pj;
            Vec3 after = (m_closed || j + 1 < n) ? m_knots[(j + 1) % n].m_Position : pj * 2.0f - pi;
            // The square root of the distance is the centripetal spacing: knots 4 apart give d2 =
            // 2 and a2 = 4.
            const float d2 = std::sqrt(glm::length(pj - pi));
            if (d2 < 1e-6f) return {pi, pi, pj, pj};
            float d1 = std::sqrt(glm::length(pi - before));
            // d1 is a divisor below, so a neighbour lying on this knot is replaced by a mirrored
            // one, as at an open end.
            if (d1 < 1e-6f) {
                before = pi * 2.0f - pj;
                d1 = d2;
            }
            float d3 = std::sqrt(glm::length(after - pj));
            if (d3 < 1e-6f) {
                after = pj * 2.0f - pi;
                d3 = d2;
            }
            const float a1 = d1 * d1, a2 = d2 * d2, a3 = d3 * d3;
            // With even spacing, d1 = d2 = 1, this becomes (pj - before + 6 pi) / 6, that is pi +
            // (pj - before) / 6, the plain Catmull-Rom control.
            Vec3 b1 = (pj * a1 - before * a2 + pi * (2.0f * a1 + 3.0f * d1 * d2 + a2)) / (3.0f * d1 * (d1 + d2));
            Vec3 b2 = (pi * a3 - after * a2 + pj * (2.0f * a3 + 3.0f * d3 * d2 + a2)) / (3.0f * d3 * (d3 + d2));
            return {pi, b1, b2, pj};
        }
    }
    return {pi, pi, pj, pj};
}

Vec3 Spline::CurvePosition(std::size_t index, float u) const {
    Bezier b = CurveControls(index);
    float v = 1.0f - u;
    return b.p0 * (v * v * v) + b.p1 * (3.0f * v * v * u) + b.p2 * (3.0f * v * u * u) + b.p3 * (u * u * u);
}

Vec3 Spline::CurveDerivative(std::size_t index, float u) const {
    Bezier b = CurveControls(index);
    float v = 1.0f - u;
    Vec3 d = (b.p1 - b.p0) * (3.0f * v * v) + (b.p2 - b.p1) * (6.0f * v * u) + (b.p3 - b.p2) * (3.0f * u * u);
    // Falls back to the chord, which still gives a direction; it is zero too if both ends
    // coincide.
    if (glm::length(d) < 1e-6f) d = b.p3 - b.p0;  // coincident controls at an end
    return d;
}

void Spline::EnsureTable() const {
    if (!m_dirty) return;
    m_dirty = false;
    m_table.clear();
    const std::size_t curves = CurveCount();
    if (curves == 0) return;
    m_table.reserve(curves * kSamplesPerCurve + 1);
    float distance = 0.0f;
    Vec3 previous = CurvePosition(0, 0.0f);
    // One sample opens the table and each curve adds its own from u = 1/32 to 1, so three curves
    // make 97. A later curve's u = 0 is not stored, being the previous curve's last point.
    m_table.push_back({0.0f, 0, 0.0f, previous});
    for (std::size_t c = 0; c < curves; ++c) {
        for (std::size_t s = 1; s <= kSamplesPerCurve; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(kSamplesPerCurve);
            Vec3 p = CurvePosition(c, u);
            distance += glm::length(p - previous);
            previous = p;
            m_table.push_back({distance, c, u, p});
        }
    }
}

float Spline::Length() const {
    EnsureTable();
    return m_table.empty() ? 0.0f : m_table.back().distance;
}

// Open splines clamp and closed ones wrap: 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1
// stays 1, so the end of a loop does not jump to its start. NaN and infinity give 0.
float Spline::Wrap(float t) const {
    if (!std::isfinite(t)) return 0.0f;
    if (!m_closed) return math::Clamp01(t);
    if (t >= 0.0f && t <= 1.0f) return t;
    return t - std::floor(t);
}

// Leaves curve 0 and u = 0 when the spline has no length to measure along.
void Spline::Locate(float t, std::size_t& curve, float& u) const {
    EnsureTable();
    curve = 0;
    u = 0.0f;
    if (m_table.size() < 2) return;
    const float length = m_table.back().distance;
    if (length <= 0.0f) return;
    const float d = Wrap(t) * length;
    // The search skips the first sample, so there is always one before the hit.
    auto it = std::lower_bound(m_table.begin() + 1, m_table.end(), d, [](const Sample& s, float v) { return s.distance < v; });
    if (it == m_table.end()) it = m_table.end() - 1;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    // Across a curve boundary `lo` holds u = 1 of the previous curve, which is u = 0 on this one;
    // interpolating from 1 would run backwards.
    const float loU = lo.curve == hi.curve ? lo.u : 0.0f;
    const float span = hi.distance - lo.distance;
    const float f = span > 0.0f ? (d - lo.distance) / span : 0.0f;
    curve = hi.curve;
    u = loU + (hi.u - loU) * std::clamp(f, 0.0f, 1.0f);
}

Vec3 Spline::EvaluatePosition(float t) const {
    if (m_knots.empty()) return Vec3(0.0f);
    if (CurveCount() == 0) return m_knots.front().m_Position;
    std::size_t curve;
    float u;
    Locate(t, curve, u);
    return CurvePosition(curve, u);
}

Vec3 Spline::EvaluateTangent(float t) const {
    if (CurveCount() == 0) return Vec3(0.0f);
    std::size_t curve;
    float u;
    Locate(t, curve, u);
    return math::Normalize(CurveDerivative(curve, u));
}

// Blends the up vectors of the curve's two knots and removes the part along the tangent, so the
// result is perpendicular to it. If nothing is left because the blend runs along the tangent,
// math::Up is tried, then math::Forward.
Vec3 Spline::EvaluateUp(float t) const {
    if (m_knots.empty()) return math::Up;
    if (CurveCount() == 0) return m_knots.front().m_Rotation * math::Up;
    std::size_t curve;
    float u;
    Locate(t, curve, u);
    const std::size_t n = m_knots.size();
    Vec3 a = m_knots[curve % n].m_Rotation * math::Up;
    Vec3 b = m_knots[(curve + 1) % n].m_Rotation * math::Up;
    Vec3 up = math::Normalize(math::Lerp(a, b, u));
    Vec3 tangent = math::Normalize(CurveDerivative(curve, u));
    Vec3 flat = math::Normalize(math::ProjectOnPlane(up, tangent));
    if (glm::length(flat) < math::kEpsilon) flat = math::Normalize(math::ProjectOnPlane(math::Up, tangent));
    if (glm::length(flat) < math::kEpsilon) flat = math::Normalize(math::ProjectOnPlane(math::Forward, tangent));
    return flat;
}

Quat Spline::EvaluateRotation(float t) const {
    Vec3 forward = EvaluateTangent(t);
    // Without a direction, as with a single knot, the identity rotation is returned.
    if (glm::length(forward) < math::kEpsilon) return Quat(1, 0, 0, 0);
    return math::LookRotation(forward, EvaluateUp(t));
}

// Not clamped: distance 12 on a length of 10 gives 1.2, which Wrap later clamps to 1 or turns into
// 0.2 on a closed spline.
float Spline::DistanceToFraction(float distance) const {
    float length = Length();
    return length > 0.0f ? distance / length : 0.0f;
}

SplineProjection Spline::Project(const Vec3& point) const {
    SplineProjection out;
    if (m_knots.empty()) return out;
    EnsureTable();
    if (m_table.size() < 2) {
        out.point = m_knots.front().m_Position;
        out.distance = glm::length(point - out.point);
        return out;
    }
    // Coarse: the nearest chord of the table; fine: a ternary search on the curve around it.
    std::size_t best = 1;
    float bestDistance = std::numeric_limits<float>::max();
    Vec3 previous = m_table[0].position;
    for (std::size_t i = 1; i < m_table.size(); ++i) {
        const Vec3& p = m_table[i].position;
        Vec3 seg = p - previous;
        float len2 = glm::dot(seg, seg);
        // Position of the closest point on the chord, held between its ends; a chord of no length
        // uses its start.
        float f = len2 > 0.0f ? std::clamp(glm::dot(point - previous, seg) / len2, 0.0f, 1.0f) : 0.0f;
        float d = glm::length(point - (previous + seg * f));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
        previous = p;
    }
    const std::size_t curve = m_table[best].curve;
    const float step = 1.0f / static_cast<float>(kSamplesPerCurve);
    // The best chord runs from one step before its sample up to it, and the window adds a step on
    // each side: sample 10/32 searches 8/32 to 11/32. It is cut at the curve's ends and never
    // enters a neighbour.
    float lo = std::max(0.0f, m_table[best].u - 2.0f * step);
    float hi = std::min(1.0f, m_table[best].u + step);
    auto distanceAt = [&](float u) { return glm::length(point - CurvePosition(curve, u)); };
    // Each pass keeps two thirds of the window, so 40 passes shrink it by a factor of about ten
    // million.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3.0f;
        float m2 = hi - (hi - lo) / 3.0f;
        if (distanceAt(m1) <= distanceAt(m2)) hi = m2;
        else lo = m1;
    }
    const float u = (lo + hi) * 0.5f;
    // Distance along the spline at (curve, u), from the table's samples of that curve.
    const float f = u * static_cast<float>(kSamplesPerCurve);
    // At u = 1, f is 32; holding s0 at 31 keeps index0 + 1 on this curve's last sample, with a
    // weight of 1.
    std::size_t s0 = std::min(static_cast<std::size_t>(f), kSamplesPerCurve - 1);
    std::size_t index0 = curve * kSamplesPerCurve + s0;
    float along = math::Lerp(m_table[index0].distance, m_table[index0 + 1].distance, f - static_cast<float>(s0));
    const float length = m_table.back().distance;
    out.t = length > 0.0f ? math::Clamp01(along / length) : 0.0f;
    out.point = CurvePosition(curve, u);
    out.distance = glm::length(point - out.point);
    return out;
}

}  // namespace engine
