#pragma once
// The services of the running engine, for game code that reaches phone services from anywhere (the
// analytics hub, haptics, the ad manager). The engine sets them at start-up; tests install fakes.
namespace engine::device {

struct Services;

// Null when nothing is installed; callers skip the service then.
Services* Current();
void SetCurrent(Services* services);

}  // namespace engine::device
