#pragma once
// What the mission flow needs of the player, as narrow interfaces: the player's own components
// (Player, PlayerHealth, PlayerAssaultController) implement them on the object tagged "Player" (tests
// that need only a target use a stand-in of their own). The flow never names the player library.
#include "engine/events/Event.h"
#include "game/progression/WeaponTypes.h"

#include <optional>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane {

// Player: the player's character.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    // The class of the equipped weapon, none while the player holds no weapon.
    virtual std::optional<Data::WeaponClass> GetEquippedWeaponClass() const = 0;
    // Clears death, refills and enables the health, then raises the player's revive event.
    virtual void Revive() = 0;
};

// PlayerHealth: the player's health and its damage-received event.
class IPlayerHealth {
public:
    virtual ~IPlayerHealth() = default;
    virtual int GetCurrentHealth() const = 0;
    virtual int GetMaxHealth() const = 0;
    // (damage amount, Health::DamageType as an integer), raised for every damage the player receives.
    virtual engine::EventSink<int, int>& DamageReceivedEvent() = 0;
};

// PlayerHealth: what the health packs and the special weapon's boost change.
class IPlayerHealthRefill {
public:
    virtual ~IPlayerHealthRefill() = default;
    // Current health back to the maximum.
    virtual void RestoreHealth() = 0;
    // Maximum and current health both become `health`.
    virtual void SetMaxHealth(int health) = 0;
};

// PlayerInputListener: the player's input block, and the input component the offers switch off while
// they cover the screen.
class IPlayerInput {
public:
    virtual ~IPlayerInput() = default;
    // Raised with the new state whenever the input block changes.
    virtual engine::EventSink<bool>& InputBlockChangedEvent() = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
};

// PlayerAssaultController: the player's move into a room.
class IPlayerAssaultController {
public:
    virtual ~IPlayerAssaultController() = default;
    // With takePosition the player walks to the room's standing position and turns to its first look
    // target, else it only turns; unless the room is the last, it runs on once the room is complete.
    virtual void GetReadyForAssault(Environment::Room& room, bool takePosition) = 0;
};

// MoveAlongSpline: the player's on-rails run between rooms.
class IPlayerRailRun {
public:
    virtual ~IPlayerRailRun() = default;
    // Switching either off also sends the player a zero look (or move) input.
    virtual void SetLook(bool look) = 0;
    virtual void SetMove(bool move) = 0;
};

namespace PlayerLink {

// The active scene object tagged "Player", or null.
engine::SceneObject* FindPlayerObject(const engine::World& world);

// The component that implements T on the player's object, its parents or its children, or null.
template <typename T>
T* Find(const engine::World& world);

}  // namespace PlayerLink

}  // namespace Dorvane

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

template <typename T>
T* Dorvane::PlayerLink::Find(const engine::World& world) {
    engine::SceneObject* player = FindPlayerObject(world);
    if (!player) return nullptr;
    if (T* found = player->GetComponentInParent<T>()) return found;
    return player->GetComponentInChildren<T>();
}
