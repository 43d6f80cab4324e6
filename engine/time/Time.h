#pragma once
// The engine's clocks. Scaled time drives gameplay; unscaled time drives panels, transitions and service
// timers. The fixed physics step advances in whole steps of FixedDeltaTime from scaled time.
#include <cstdint>

namespace engine {

class Time {
public:
    // Advances every clock by one frame of `realDelta` seconds (already measured or simulated).
    void BeginFrame(double realDelta);

    float DeltaTime() const { return m_inFixedStep ? m_fixedDelta : m_delta; }
    float UnscaledDeltaTime() const { return m_unscaledDelta; }
    double TimeSinceStart() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double UnscaledTime() const { return m_unscaledTime; }
    double RealtimeSinceStartup() const { return m_unscaledTime; }
    std::int64_t FrameCount() const { return m_frameCount; }

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale);

    float FixedDeltaTime() const { return m_fixedDelta; }
    void SetFixedDeltaTime(float step);
    double FixedTime() const { return m_fixedTime; }
    // Physics steps due this frame; each TakeFixedStep() consumes one.
    bool FixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep();
    bool InFixedStep() const { return m_inFixedStep; }

    // A frame may not advance scaled time by more than this, so a hitch cannot tunnel gameplay.
    float MaximumDeltaTime() const { return m_maximumDelta; }
    void SetMaximumDeltaTime(float seconds) { m_maximumDelta = seconds; }

    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    void Reset() { *this = Time(); }

private:
    float m_delta = 0.0f;
    float m_unscaledDelta = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    std::int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
    float m_fixedDelta = 0.02f;
    double m_fixedTime = 0.0;
    bool m_inFixedStep = false;
    float m_maximumDelta = 1.0f / 3.0f;
    int m_targetFrameRate = -1;
};

}  // namespace engine
