/*
 * Counts frame time against a randomised delay; each roll also clears the accumulated time, and
 * without a current world no time passes.
 */
#include "framework/Timer.h"

#include "engine/core/World.h"
#include "framework/RandomNumber.h"

namespace KorvaKit::Utilities {

namespace {
float FrameDelta() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetTime().DeltaTime() : 0.0f;
}
}  // namespace

void Timer::Roll() {
    _currentDelay = m_Delay + RandomNumber::GetNextRandomNumber(engine::Vec2(-m_RandomOffset, m_RandomOffset));
    _timer = 0.0f;
}

bool Timer::Wait() {
    if (_currentDelay == 0.0f) Roll();
    // The frame that rolls also counts, so its delta is already part of the interval.
    _timer += FrameDelta();
    return _timer < _currentDelay;
}

void Timer::Reset() { Roll(); }

}  // namespace KorvaKit::Utilities
