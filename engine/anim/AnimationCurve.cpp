/*
 * Stores keys in time order and evaluates between them, with JSON codecs for keys and whole
 * curves. Evaluate first maps the time into the key range with WrapTime, then finds the two
 * surrounding keys by binary search, so every way of filling m_Keys must leave it sorted. The
 * constructor sorts, AddKey inserts in place, and the codec rejects keys out of order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) { SortKeys(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Giving both inner tangents the slope of the line makes the cubic collapse to that line.
    // Equal times would divide by zero, so they get slope 0.
    float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

void AnimationCurve::SortKeys() {
    // A stable sort keeps keys with equal times in the order given, which decides the value at a
    // jump: Evaluate uses the last of them at that exact time.
    std::stable_sort(m_Keys.begin(), m_Keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.m_Time < b.m_Time; });
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is either the key to replace or the
    // place to insert before.
    auto it = std::lower_bound(m_Keys.begin(), m_Keys.end(), key.m_Time,
                               [](const Keyframe& k, float t) { return k.m_Time < t; });
    if (it != m_Keys.end() && it->m_Time == key.m_Time) {
        *it = key;
    } else {
        it = m_Keys.insert(it, key);
    }
    return static_cast<std::size_t>(it - m_Keys.begin());
}

std::size_t AnimationCurve::AddKey(float time, float value) {
    std::size_t index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    // The new key changes the slope its neighbours see, so their tangents are recomputed too. This
    // overwrites tangents set by hand on those two keys.
    SmoothTangents(index);
    if (index > 0) SmoothTangents(index - 1);
    if (index + 1 < m_Keys.size()) SmoothTangents(index + 1);
    return index;
}

void AnimationCurve::RemoveKey(std::size_t index) {
    if (index < m_Keys.size()) m_Keys.erase(m_Keys.begin() + static_cast<std::ptrdiff_t>(index));
}

void AnimationCurve::SmoothTangents(std::size_t index) {
    if (index >= m_Keys.size() || m_Keys.size() < 2) return;
    // At either end the key stands in for its missing neighbour, giving a one-sided slope. For
    // keys (0, 0), (1, 3), (2, 4) the middle slope is (4 - 0) / 2 = 2 and the first is (3 - 0) / 1
    // = 3.
    const Keyframe& prev = m_Keys[index == 0 ? 0 : index - 1];
    const Keyframe& next = m_Keys[std::min(index + 1, m_Keys.size() - 1)];
    float dt = next.m_Time - prev.m_Time;
    float slope = dt > 0.0f ? (next.m_Value - prev.m_Value) / dt : 0.0f;
    m_Keys[index].m_InTangent = slope;
    m_Keys[index].m_OutTangent = slope;
}

float AnimationCurve::WrapTime(float time) const {
    float start = StartTime();
    float end = EndTime();
    float range = end - start;
    // No keys, one key or keys all at one time leave no range to repeat over.
    if (range <= 0.0f) return start;
    // A time inside the range, ends included, takes the Clamp branch and comes back unchanged; a
    // looping curve therefore still reaches its last key at exactly the end time.
    CurveWrapMode mode = time < start ? m_PreWrapMode : (time > end ? m_PostWrapMode : CurveWrapMode::Clamp);
    switch (mode) {
        case CurveWrapMode::Clamp:
            return std::clamp(time, start, end);
        case CurveWrapMode::Loop:
            return start + math::Repeat(time - start, range);
        case CurveWrapMode::PingPong: {
            // One period is there and back, twice the range. With keys from 0 to 2, time 3 stays 3
            // in a period of 4, is past 2 and folds back to 4 - 3 = 1.
            float t = math::Repeat(time - start, range * 2.0f);
            return start + (t > range ? range * 2.0f - t : t);
        }
    }
    return std::clamp(time, start, end);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0.0f;
    // A NaN or infinite time can't be wrapped or searched, so it gives the first value, even for
    // positive infinity.
    if (m_Keys.size() == 1 || !std::isfinite(time)) return m_Keys.front().m_Value;
    float t = WrapTime(time);
    // Finds the first key strictly after t, so a time that falls on a key starts that key's
    // segment.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float v, const Keyframe& k) { return v < k.m_Time; });
    if (it == m_Keys.begin()) return m_Keys.front().m_Value;
    if (it == m_Keys.end()) return m_Keys.back().m_Value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.m_Time - a.m_Time;
    if (dt <= 0.0f) return b.m_Value;
    // One infinite tangent on either side is enough for a step: the earlier value holds until the
    // later key's time, where the search moves on to the next segment. It must return before the
    // blend, where infinity would spoil the result.
    if (!std::isfinite(a.m_OutTangent) || !std::isfinite(b.m_InTangent)) return a.m_Value;
    // s runs from 0 to 1 across the segment, so tangents, given per unit of time, are scaled by dt
    // below. With flat tangents from 0 to 1, s = 0.25 gives h01 = -0.03125 + 0.1875 = 0.15625, the
    // slow start of an S.
    float s = (t - a.m_Time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.m_Value + h10 * dt * a.m_OutTangent + h01 * b.m_Value + h11 * dt * b.m_InTangent;
}

std::vector<float> AnimationCurve::Bake(std::size_t count) const {
    // At least two samples keep the divisor below from being zero. Five samples over 0 to 2 are 2
    // / 4 = 0.5 apart.
    count = std::max<std::size_t>(count, 2);
    std::vector<float> out(count);
    float start = StartTime();
    float step = (EndTime() - start) / static_cast<float>(count - 1);
    for (std::size_t i = 0; i < count; ++i) out[i] = Evaluate(start + step * static_cast<float>(i));
    return out;
}

EaseCurve AnimationCurve::AsEase() const {
    return [curve = *this](float t) { return curve.Evaluate(t); };
}

// ---- content ----

namespace {
float ReadTangent(const Json& v, LoadContext& ctx) {
    // "inf" / "-inf" spell a step tangent, which JSON numbers cannot.
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        ctx.Fail("a tangent is a number, \"inf\" or \"-inf\", not \"" + s + "\"");
    }
    float out = 0.0f;
    FieldCodec<float>::Read(v, out, ctx);
    return out;
}
Json WriteTangent(float t) {
    if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
    return t;
}
}  // namespace

void FieldCodec<Keyframe>::Read(const Json& v, Keyframe& out, LoadContext& ctx) {
    // Starts from defaults so that fields left out don't keep old values. A two-number key
    // therefore has flat tangents: a curve of such keys eases in and out of each one instead of
    // running straight.
    out = Keyframe{};
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent]");
        FieldCodec<float>::Read(v[0], out.m_Time, ctx);
        FieldCodec<float>::Read(v[1], out.m_Value, ctx);
        if (v.size() == 4) {
            out.m_InTangent = ReadTangent(v[2], ctx);
            out.m_OutTangent = ReadTangent(v[3], ctx);
        }
        return;
    }
    if (!v.is_object()) detail::WrongKind(ctx, "a key array or object", v);
    for (auto it = v.begin(); it != v.end(); ++it) {
        // The field name is pushed around each read so that a failure inside it can be reported
        // with its place.
        ctx.PushField(it.key());
        if (it.key() == "m_Time") FieldCodec<float>::Read(it.value(), out.m_Time, ctx);
        else if (it.key() == "m_Value") FieldCodec<float>::Read(it.value(), out.m_Value, ctx);
        else if (it.key() == "m_InTangent") out.m_InTangent = ReadTangent(it.value(), ctx);
        else if (it.key() == "m_OutTangent") out.m_OutTangent = ReadTangent(it.value(), ctx);
        else ctx.Fail("unknown field for a curve key");
        ctx.PopField();
    }
}

Json FieldCodec<Keyframe>::Write(const Keyframe& k) {
    // Uses the four-number form, which Read accepts, with infinite tangents as strings.
    return Json::array({k.m_Time, k.m_Value, WriteTangent(k.m_InTangent), WriteTangent(k.m_OutTangent)});
}

void FieldCodec<AnimationCurve>::Read(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    // Registers the wrap mode names before the first curve is read; the static initializer runs
    // once, even with several threads loading.
    static const bool namesRegistered = (RegisterAnimationCurveEnums(), true);
    (void)namesRegistered;
    out = AnimationCurve();
    if (v.is_array()) {
        FieldCodec<std::vector<Keyframe>>::Read(v, out.m_Keys, ctx);
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            ctx.PushField(it.key());
            if (it.key() == "m_Keys") FieldCodec<std::vector<Keyframe>>::Read(it.value(), out.m_Keys, ctx);
            else if (it.key() == "m_PreWrapMode") FieldCodec<CurveWrapMode>::Read(it.value(), out.m_PreWrapMode, ctx);
            else if (it.key() == "m_PostWrapMode") FieldCodec<CurveWrapMode>::Read(it.value(), out.m_PostWrapMode, ctx);
            else ctx.Fail("unknown field for a curve");
            ctx.PopField();
        }
    } else {
        detail::WrongKind(ctx, "a curve (object or key array)", v);
    }
    // The codec fills m_Keys directly, without the sort in the constructor, so order is checked
    // here. Equal times pass, which lets content write a jump as two keys at one time.
    for (std::size_t i = 1; i < out.m_Keys.size(); ++i) {
        if (out.m_Keys[i].m_Time < out.m_Keys[i - 1].m_Time) {
            ctx.PushField("m_Keys[" + std::to_string(i) + "]");
            ctx.Fail("curve keys must be in time order");
        }
    }
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c) {
    return Json{{"m_Keys", FieldCodec<std::vector<Keyframe>>::Write(c.m_Keys)},
                {"m_PreWrapMode", FieldCodec<CurveWrapMode>::Write(c.m_PreWrapMode)},
                {"m_PostWrapMode", FieldCodec<CurveWrapMode>::Write(c.m_PostWrapMode)}};
}

void RegisterAnimationCurveEnums() {
    // The numbers must match the declaration order of CurveWrapMode.
    RegisterEnum<CurveWrapMode>({{"Clamp", 0}, {"Loop", 1}, {"PingPong", 2}});
}

}  // namespace engine
