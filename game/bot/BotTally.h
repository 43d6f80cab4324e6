#pragma once
// The bot's record of a fight, counted from the game's own events and never from the bot's intentions:
// shots from the kit controller's weapon-fired event, hits from the body parts' projectile hits (a
// hostage's parts counted apart), headshots from heads whose hit emptied the health, damage taken from
// the player's health.
#include "engine/events/UniqueListeners.h"

#include <nlohmann/json.hpp>

namespace engine {
class World;
}
namespace Tessaly::Brackwell {
class Character;
}
namespace Dorvane {
class IPlayerHealth;
}

namespace Dorvane::Bot {

struct ShotCounts {
    int shots = 0;
    int hits = 0;  // bullets (pellets) that reached a bandit's body part
    int headshots = 0;
    int hostageHits = 0;
    int damageTaken = 0;
    int hitsTaken = 0;
    int reloads = 0;  // reload taps the bot made
    int weaponSwitches = 0;

    ShotCounts operator-(const ShotCounts& earlier) const;
    nlohmann::json ToJson() const;
};

class BotTally {
public:
    void WatchPlayer(Tessaly::Brackwell::Character* kit, IPlayerHealth* health);
    // Listens to every body part of the world not yet counted (bandits join as rooms wake).
    void WatchBodies(engine::World& world);
    void Clear();

    const ShotCounts& Counts() const { return counts; }
    ShotCounts& Counts() { return counts; }

private:
    engine::UniqueListeners player;
    engine::UniqueListeners bodies;
    ShotCounts counts;
};

}  // namespace Dorvane::Bot
