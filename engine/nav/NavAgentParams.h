#pragma once
// What an agent is and how it moves.
#include "engine/nav/NavTypes.h"

#include <cstdint>

namespace engine {

// How hard an agent steers around other agents; maps onto DetourCrowd's sampling presets.
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;              // metres per second
    float acceleration = 8.0f;       // metres per second squared
    float angularSpeed = 120.0f;     // degrees per second, when the crowd turns the agent
    float stoppingDistance = 0.0f;   // arrival once the path's remaining length is within this
    bool autoBraking = true;         // slow down so the agent stops at the stopping distance
    bool updateRotation = true;      // false: the caller turns the agent
    NavAvoidance avoidance = NavAvoidance::High;
    // 0 is the most important, 99 the least. DetourCrowd has no priorities: a lower number means less
    // separation push, so important agents keep their line while others make room.
    int avoidancePriority = 50;
    std::uint32_t areaMask = kNavAllAreas;
};

}  // namespace engine
