#pragma once
// What enemies need of the player they watch and fight: the eye they aim at, whether the player is in
// cover (a player in cover is never spotted), the moment the player's weapon fires, and the player's
// health for their bullets. The player's own components implement it on the object tagged "Player"
// (found through PlayerLink); the scripted stand-in does until then.
#include "engine/events/Event.h"
#include "game/flow/MissionCharacter.h"

#include <cstdint>

namespace engine {
class SceneObject;
}

namespace Dorvane::Characters {

class IPlayerTarget {
public:
    virtual ~IPlayerTarget() = default;
    // The transform enemies aim their rigs and sight at.
    virtual engine::SceneObject* Eye() const = 0;
    virtual bool IsInCover() const = 0;
    // Raised for every shot of the player's weapon.
    virtual engine::EventSink<>& WeaponFiredEvent() = 0;
    // Raised with true when the player starts scoping and false when he stops.
    virtual engine::EventSink<bool>& ScopingEvent() = 0;
    // An enemy's hit (PlayerHealth.DealDamage): false once the mission has failed.
    virtual bool DealDamage(int amount, DamageType type) = 0;
    // The vulnerability windows: whether a shot may hit now, and whether it must.
    virtual bool CanBeShot() const = 0;
    virtual bool MustGetHit() const = 0;
    // Raised when the player is revived after dying; none where the player cannot be revived.
    virtual engine::EventSink<>* ReviveEvent() { return nullptr; }
};

}  // namespace Dorvane::Characters
