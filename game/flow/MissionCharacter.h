#pragma once
// What a room needs of the characters in it: whether one is a bandit or a hostage, whether it is dead,
// what hit it last, and its death. Dorvane::Characters::Character fills it, so the mission flow never
// names the characters library, which stands above it.
#include "engine/core/Component.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <functional>

namespace Dorvane::Characters {

// The kinds of damage (Health::DamageType). Declared with the mission's view of characters because a
// room reads a dead hostage's last hit to tell who killed it.
enum class DamageType : std::int32_t { Slash = 0, Bullet = 1, Explosive = 2 };

}  // namespace Dorvane::Characters

namespace Dorvane {

class MissionCharacter : public engine::Component {
    DORVANE_OBJECT(MissionCharacter, engine::Component)

public:
    // A bandit carries the Bandit component, a hostage is a Hostage; any other character is neither.
    enum class Role { Other, Bandit, Hostage };

    // Set once when the character dies; the player's revive clears it.
    bool IsDead = false;

    virtual Role GetRole() const = 0;
    // The kind of the last hit its health accepted.
    virtual Characters::DamageType GetLastDamageType() const = 0;
    // Calls `onDied` when the character dies, until the token is dropped.
    virtual engine::Subscription SubscribeDeath(std::function<void(MissionCharacter&)> onDied) = 0;

    bool IsBandit() const { return GetRole() == Role::Bandit; }
    bool IsHostage() const { return GetRole() == Role::Hostage; }
};

}  // namespace Dorvane
