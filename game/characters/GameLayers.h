#pragma once
// The physics layers the game's content and code agree on.
#include <cstdint>

namespace Dorvane::GameLayers {

inline constexpr int UI = 5;
inline constexpr int PlayerBody = 8;       // the player's own body: the mission cameras never draw it
inline constexpr int FirstPersonView = 9;
inline constexpr int Bullet = 15;
inline constexpr int Interactable = 16;  // explosive props the player shoots
inline constexpr int Bandit = 17;        // also the enemy ragdoll
inline constexpr int HostageRagdoll = 18;
inline constexpr int Detachable = 19;    // fallen armour and parts

inline constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

}  // namespace Dorvane::GameLayers
