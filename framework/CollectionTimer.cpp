/*
 * Both waits are polled by the caller and work differently: the start delay sums frame deltas,
 * while the interval compares the world clock with a stored due time.
 */
#include "framework/CollectionTimer.h"

#include "engine/core/World.h"

#include <algorithm>

namespace KorvaKit::Utilities {

namespace {
engine::Time* Clock() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->GetTime() : nullptr;
}
float Now() {
    engine::Time* time = Clock();
    return time ? static_cast<float>(time->TimeSinceStart()) : 0.0f;
}
}  // namespace

bool CollectionTimer::WaitForStart() {
    if (engine::Time* time = Clock()) _startTimer += time->DeltaTime();
    return _startTimer < m_StartDelay;
}

bool CollectionTimer::WaitForInterval() {
    const float now = Now();
    if (now < _collectionTimer) return true;
    if (m_ChangeIntervalOverTime) {
        if (!_intervalInitialized) {
            _interval = m_Interval;
            _intervalInitialized = true;
        }
        // With interval 1, multiplier 0.5, minimum 0.2 and maximum 1, successive ticks schedule
        // 0.5, 0.25, then 0.2. The inner max keeps the upper bound from falling below the lower
        // one, which std::clamp requires.
        _interval = std::clamp(_interval * m_IntervalMultiplierOvertime, m_IntervalMin, std::max(m_IntervalMin, m_IntervalMax));
        _collectionTimer = now + _interval;
    } else {
        _collectionTimer = now + m_Interval;
    }
    return false;
}

void CollectionTimer::Reset() {
    _startTimer = 0.0f;
    _collectionTimer = Now();
    _interval = 0.0f;
    _intervalInitialized = false;
}

}  // namespace KorvaKit::Utilities
