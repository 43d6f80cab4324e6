#pragma once
// The kinds of mission challenge. KillCount and BossKill have no objective object: the mission report
// counts them itself.
#include <cstdint>

namespace Dorvane::Objectives {

enum class ObjectiveType : std::int32_t {
    LevelComplete = 0,
    Headshot = 1,
    Accuracy = 2,
    Health = 3,
    Explosive = 4,
    SaveHostage = 5,
    KillCount = 6,
    BossKill = 7,
};

}  // namespace Dorvane::Objectives
