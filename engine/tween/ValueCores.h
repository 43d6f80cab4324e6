/*
 * Moves a value by reading it through a getter in Startup and writing it through a setter in
 * Apply, with TweenCore passing in the eased progress and loop number. The plain value core
 * interpolates from start to end through ValueMath, while punch and shake share a base that adds
 * an offset to the start. The delayed call changes no value and only exposes its callback. Apply
 * works from m_start, so Startup has to run before it.
 */
#pragma once
// Internal: the tween kinds that drive a value through a setter, and the delayed call.
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueMath.h"

#include <functional>
#include <vector>

namespace engine::detail {

template <typename T>
class ValueCore final : public TweenCore {
public:
    ValueCore(TweenManager& owner, std::function<T()> getter, std::function<void(T)> setter, T endValue, float length)
        : TweenCore(owner, Kind::Value, length), m_getter(std::move(getter)), m_setter(std::move(setter)),
          m_input(endValue), m_start(endValue), m_end(endValue) {}

protected:
    void Startup() override {
        m_start = m_getter();
        // m_input stays as given and m_end is derived from it: start 2 with a relative input of 3
        // ends at 5.
        m_end = relative ? ValueMath<T>::Relative(m_start, m_input) : m_input;
        // The duration arrives as a speed and is replaced by the time the distance takes, so m_end
        // must be known first: 0 to 10 at speed 4 gives 2.5. A speed of zero or less gives 0
        // instead of a division by zero.
        if (speedBased) {
            const float speed = duration;
            duration = speed > 0.0f ? ValueMath<T>::Distance(m_start, m_end) / speed : 0.0f;
        }
    }
    void Apply(float eased, std::int64_t loop, bool) override {
        T value = ValueMath<T>::Lerp(m_start, m_end, eased);
        // Incremental loops carry on from the previous end: 0 to 10 at eased 0.5 in loop 2 gives 5
        // + 2 * 10 = 25.
        if (loopType == LoopType::Incremental && loop > 0) value = ValueMath<T>::Advance(value, m_start, m_end, loop);
        m_setter(value);
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_input;
    T m_start;
    T m_end;
};

// Shared by punch and shake: an offset from the start value that is zero at both ends.
class OffsetCore : public TweenCore {
public:
    OffsetCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, float length)
        : TweenCore(owner, Kind::Value, length), m_getter(std::move(getter)), m_setter(std::move(setter)) {}

protected:
    void Startup() override { m_start = m_getter(); }
    // The end writes the exact start value, so no rounding from Offset is left behind, and Offset
    // is not called from here with t of 1 or more.
    void Apply(float eased, std::int64_t, bool) override { m_setter(eased >= 1.0f ? m_start : m_start + Offset(eased)); }
    virtual Vec3 Offset(float t) const = 0;

private:
    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    Vec3 m_start{0.0f};
};

class PunchCore final : public OffsetCore {
public:
    PunchCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
              float length, int vibrato, float elasticity);

protected:
    Vec3 Offset(float t) const override;

private:
    Vec3 m_punch;
    int m_swings;
    float m_elasticity;
};

// m_start is private to OffsetCore, so only OffsetCore::Startup can fill it; without that call the
// offsets would be added to zero.
class ShakeCore final : public OffsetCore {
public:
    ShakeCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 strength,
              float length, int vibrato, float randomness, bool fadeOut);

protected:
    void Startup() override;
    Vec3 Offset(float t) const override;

private:
    Vec3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    std::vector<Vec3> m_points;  // offsets, starting and ending at zero
};

class CallCore final : public TweenCore {
public:
    CallCore(TweenManager& owner, float wait, std::function<void()> callback)
        : TweenCore(owner, Kind::Call, wait), m_callback(std::move(callback)) {
        ease = Ease::Linear;
    }

protected:
    void Apply(float, std::int64_t, bool) override {}
    void EndLoop(std::int64_t, bool, bool) override {}
    // Points into this object, so it is valid only while the core lives. It is non-null even when
    // the stored function is empty.
    const std::function<void()>* StepCallback() const override { return &m_callback; }

private:
    std::function<void()> m_callback;
};

}  // namespace engine::detail
