/*
 * Advances scaled and unscaled time once a frame, then lets fixed time catch up with scaled time,
 * one step per BeginFixedStep and EndFixedStep pair while FixedStepDue holds.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    m_unscaledDelta = static_cast<float>(realDelta);
    m_unscaledTime += realDelta;
    // The cap applies before the scale: with the default cap, a 1 s hitch at scale 2 advances
    // scaled time by 2/3 s.
    m_delta = std::min(static_cast<float>(realDelta), m_maximumDelta) * m_timeScale;
    m_time += m_delta;
    ++m_frameCount;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
    m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (std::isfinite(step) && step > 1e-4f) m_fixedDelta = step;
}

bool Time::FixedStepDue() const {
    // A small tolerance keeps 0.02 s steps from drifting a step behind 60 fps frames.
    return m_fixedTime + m_fixedDelta <= m_time + 1e-7;
}

void Time::BeginFixedStep() {
    m_fixedTime += m_fixedDelta;
    m_inFixedStep = true;
}

void Time::EndFixedStep() { m_inFixedStep = false; }

}  // namespace engine
