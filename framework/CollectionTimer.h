#pragma once
// A timer with a start delay and a repeating interval that can shrink or grow with every tick, on scaled
// time. It ticks at once on its first WaitForInterval (and on the first one after Reset).
#include "engine/reflect/Reflect.h"

namespace KorvaKit::Utilities {

struct CollectionTimer {
    float m_StartDelay = 0.0f;
    float m_Interval = 1.0f;
    bool m_ChangeIntervalOverTime = false;
    float m_IntervalMultiplierOvertime = 1.0f;
    float m_IntervalMin = 0.0f;
    float m_IntervalMax = 1.0f;

    float _startTimer = 0.0f;
    float _collectionTimer = 0.0f;  // scaled clock time of the next tick
    float _interval = 0.0f;
    bool _intervalInitialized = false;

    float Interval() const { return m_Interval; }
    // Adds the frame's delta; true while the start delay has not passed.
    bool WaitForStart();
    // True while the next tick is still ahead; otherwise ticks (schedules the next one) and returns false.
    // A changing interval is multiplied, then clamped, before each tick is scheduled, the first included.
    bool WaitForInterval();
    void Reset();

    static void Reflect(engine::TypeBuilder<CollectionTimer>& t) {
        t.Field("m_StartDelay", &CollectionTimer::m_StartDelay);
        t.Field("m_Interval", &CollectionTimer::m_Interval);
        t.Field("m_ChangeIntervalOverTime", &CollectionTimer::m_ChangeIntervalOverTime);
        t.Field("m_IntervalMultiplierOvertime", &CollectionTimer::m_IntervalMultiplierOvertime);
        t.Field("m_IntervalMin", &CollectionTimer::m_IntervalMin);
        t.Field("m_IntervalMax", &CollectionTimer::m_IntervalMax);
    }
};

}  // namespace KorvaKit::Utilities
