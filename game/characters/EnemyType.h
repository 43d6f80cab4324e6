#pragma once
// The kinds of enemy that the mission's enemy roster counts.
#include <cstdint>

namespace Dorvane::Characters {

enum class EnemyType : std::int32_t { Bandit = 0, BossArmoured = 1, BossJoker = 2, Flee = 3, Corvath = 4, Butcher = 5 };

}  // namespace Dorvane::Characters
