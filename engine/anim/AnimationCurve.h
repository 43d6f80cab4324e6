#pragma once
// A curve of keyframes with tangents, evaluated by cubic Hermite interpolation. Used as an authored easing
// (tweens, camera blends, zooms), as a parameter curve of an animator state, and by game code directly.
//
// Content writes a key as [time, value], [time, value, inTangent, outTangent] or an object with m_Time,
// m_Value, m_InTangent, m_OutTangent. An infinite tangent makes the segment a step.
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"

#include <vector>

namespace engine {

struct Keyframe {
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    float m_InTangent = 0.0f;
    float m_OutTangent = 0.0f;
};

// What a curve does outside the time range of its keys.
enum class CurveWrapMode {
    Clamp,     // holds the first/last value
    Loop,      // repeats the key range
    PingPong,  // repeats it back and forth
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    std::size_t Length() const { return m_Keys.size(); }
    // Inserts keeping the keys sorted by time; returns its index. A key at an existing time replaces it.
    std::size_t AddKey(const Keyframe& key);
    // A key whose tangents follow its neighbours (the slope between them), like an authoring tool's auto key.
    std::size_t AddKey(float time, float value);
    void RemoveKey(std::size_t index);
    // Recomputes key `index`'s tangents from its neighbours; weight 0 is the plain Catmull-Rom slope.
    void SmoothTangents(std::size_t index);

    CurveWrapMode PreWrapMode() const { return m_PreWrapMode; }
    CurveWrapMode PostWrapMode() const { return m_PostWrapMode; }
    void SetWrapModes(CurveWrapMode pre, CurveWrapMode post) {
        m_PreWrapMode = pre;
        m_PostWrapMode = post;
    }

    float StartTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().m_Time; }
    float EndTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().m_Time; }

    // `count` evenly spaced samples from the first key's time to the last one's (count >= 2).
    std::vector<float> Bake(std::size_t count) const;
    // The curve as a tween ease: progress in [0, 1] mapped through the curve (a copy is captured).
    EaseCurve AsEase() const;

private:
    void SortKeys();
    float WrapTime(float time) const;

    std::vector<Keyframe> m_Keys;
    CurveWrapMode m_PreWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode m_PostWrapMode = CurveWrapMode::Clamp;

    friend struct FieldCodec<AnimationCurve>;
};

template <>
struct FieldCodec<Keyframe> {
    static void Read(const Json& v, Keyframe& out, LoadContext& ctx);
    static Json Write(const Keyframe& k);
};

// A curve reads as {"m_Keys": [...], "m_PreWrapMode": ..., "m_PostWrapMode": ...} or as the bare key array.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& v, AnimationCurve& out, LoadContext& ctx);
    static Json Write(const AnimationCurve& c);
};

void RegisterAnimationCurveEnums();

}  // namespace engine
