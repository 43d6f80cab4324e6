#pragma once
// A polled countdown with a randomised interval, embedded in components and records: the owner calls
// Wait() once per frame while it waits, then Reset() to count again. Runs on scaled time.
#include "engine/reflect/Reflect.h"

namespace KorvaKit::Utilities {

struct Timer {
    float _timer = 0.0f;           // time accumulated since the interval was rolled
    float m_Delay = 0.0f;          // base interval, seconds
    float m_RandomOffset = 0.0f;   // half-width of the random spread around m_Delay
    float _currentDelay = 0.0f;    // the rolled interval; 0 means none is rolled yet

    // Rolls an interval when none is rolled, advances by the frame's scaled delta, and returns true
    // while the interval has not yet elapsed. Once elapsed it stays false until Reset().
    bool Wait();
    // Restarts the countdown with a new roll.
    void Reset();
    // True once the accumulated time exceeds the rolled interval; no side effect.
    bool IsReady() const { return _timer > _currentDelay; }

    static void Reflect(engine::TypeBuilder<Timer>& t) {
        t.Field("m_Delay", &Timer::m_Delay);
        t.Field("m_RandomOffset", &Timer::m_RandomOffset);
    }

private:
    void Roll();
};

}  // namespace KorvaKit::Utilities
