#pragma once
// A test's target in place of the mission's player, for tests of rooms and enemies that need only
// something to shoot at: a character tagged "Player" with a health, a kinematic capsule that crosses the
// rooms' entry triggers, and the services the mission calls on the player (weapon class, revive, damage
// received, taking position in a room). Spawning it removes the scene's own player. Tests move it; the
// game never holds one.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/PlayerLink.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace Dorvane::Testing {

class StandInPlayer : public Characters::Character,
                       public IPlayer,
                       public IPlayerHealth,
                       public IPlayerHealthRefill,
                       public IPlayerAssaultController,
                       public IPlayerRailRun,
                       public Characters::IPlayerTarget {
    DORVANE_OBJECT(StandInPlayer, Characters::Character)

public:
    Data::WeaponClass m_WeaponClass = Data::WeaponClass::Pistol;

    // (damage amount, damage type), as PlayerHealth raises it.
    engine::Event<StandInPlayer, int, int> OnDamageReceived;
    engine::Event<StandInPlayer> OnRevive;
    // A shot of the stand-in's weapon.
    engine::Event<StandInPlayer> OnWeaponFired;
    void ReportShot() const { OnWeaponFired.Raise(); }
    bool m_InCover = false;
    // The player has taken its position in a room.
    engine::Event<StandInPlayer, Environment::Room&> OnReadyForAssault;

    // A player object tagged "Player" at `position` in `scene` (the active scene when null).
    static StandInPlayer& Spawn(engine::World& world, engine::Scene* scene, const engine::Vec3& position,
                                 int maxHealth = 100);

    void Awake() override;

    // PlayerHealth.DealDamage: nothing once the mission has failed; otherwise the health takes the hit
    // and OnDamageReceived follows, whether or not the health let it through.
    bool DealDamage(int amount, Characters::DamageType type) override;

    Environment::Room* AssaultRoom() const { return assaultRoom.Get(); }
    bool IsRunning() const { return runMove; }

    // IPlayer
    std::optional<Data::WeaponClass> GetEquippedWeaponClass() const override { return m_WeaponClass; }
    void Revive() override;
    // IPlayerHealth
    int GetCurrentHealth() const override;
    int GetMaxHealth() const override;
    engine::EventSink<int, int>& DamageReceivedEvent() override { return OnDamageReceived; }
    // IPlayerHealthRefill
    void RestoreHealth() override;
    void SetMaxHealth(int maxHealth) override;
    // IPlayerAssaultController
    void GetReadyForAssault(Environment::Room& room, bool takePosition) override;
    // IPlayerRailRun
    void SetLook(bool look) override { runLook = look; }
    void SetMove(bool move) override { runMove = move; }

    // IPlayerTarget
    engine::SceneObject* Eye() const override { return eye.Get(); }
    bool IsInCover() const override { return m_InCover; }
    engine::EventSink<>& WeaponFiredEvent() override { return OnWeaponFired; }
    engine::EventSink<bool>& ScopingEvent() override { return OnScoping; }
    // Out of cover the stand-in can always be shot; nothing forces a hit.
    bool CanBeShot() const override { return !m_InCover; }
    bool MustGetHit() const override { return false; }
    engine::EventSink<>* ReviveEvent() override { return &OnRevive; }
    engine::Event<StandInPlayer, bool> OnScoping;

private:
    engine::Ref<engine::SceneObject> eye;
    engine::Ref<Environment::Room> assaultRoom;
    bool runLook = true;
    bool runMove = true;
};

}  // namespace Dorvane::Testing
