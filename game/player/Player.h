#pragma once
// The player's root: one object in the mission scene carries the first-person rig and every player
// behaviour, and the rest of the game reaches the player through it. It is the mission's player (weapon
// class, revive) and the enemies' target (eye, cover, weapon shots and scoping, hits through the player's
// health and its invincibility windows). After a room is cleared, or when a cover change starts, the
// weapon is reloaded unless its magazine is full.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/UniqueListeners.h"
#include "engine/tween/Tween.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/PlayerLink.h"

#include <vector>

namespace engine {
class Camera;
class CameraBrain;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
}

namespace Dorvane::Characters::Behaviours::Player {
class PlayerCoverBehaviour;
class PlayerHealth;
class PlayerInvincibility;
}  // namespace Dorvane::Characters::Behaviours::Player

namespace Dorvane::Characters {

class Player final : public Character, public IPlayer, public IPlayerTarget {
    DORVANE_OBJECT(Player, Character)

public:
    static constexpr const char* kTag = "Player";
    // Seconds of scaled time between a room's completion and the reload.
    static constexpr float kRoomCompleteReloadDelay = 0.1f;

    engine::Event<Player> OnRevive;

    static void Reflect(engine::TypeBuilder<Player>& t);

    // The scene's player: the cached one, or else the object tagged "Player" looked up anew (none when
    // there is no such object).
    static Player* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Tessaly::Brackwell::Character* AssetCharacter() const { return _assetCharacter.Get(); }
    Behaviours::Player::PlayerHealth* GetPlayerHealth() const { return _playerHealth.Get(); }
    // Equips the inventory's weapon at that index through the kit (the gun pick-up zone).
    bool SwitchWeapon(int weaponIndex);
    engine::Vec3 GetEyePosition() const;
    engine::SceneObject* GetEyeTransform() const { return _eyeCameraTrans.Get(); }

    // IPlayer
    std::optional<Data::WeaponClass> GetEquippedWeaponClass() const override;
    // Alive again at full health (the health's reset event first), then OnRevive.
    void Revive() override;

    // IPlayerTarget
    engine::SceneObject* Eye() const override { return _eyeCameraTrans.Get(); }
    bool IsInCover() const override;
    engine::EventSink<>& WeaponFiredEvent() override;
    engine::EventSink<bool>& ScopingEvent() override;
    // A bullet through the invincibility's projectile check, then every hit through the player's health:
    // false when either refuses.
    bool DealDamage(int amount, DamageType type) override;
    bool CanBeShot() const override;
    bool MustGetHit() const override;
    engine::EventSink<>* ReviveEvent() override { return &OnRevive; }

private:
    void OnRoomComplete();
    void OnCoverChanged();

    engine::Ref<Behaviours::Player::PlayerHealth> _playerHealth;
    engine::Ref<Tessaly::Brackwell::Character> _assetCharacter;
    engine::Ref<engine::SceneObject> _eyeCameraTrans;
    engine::Ref<Behaviours::Player::PlayerCoverBehaviour> _cover;
    engine::Ref<Behaviours::Player::PlayerInvincibility> _invincibility;
    engine::UniqueListeners listeners;
    std::vector<engine::Tween> reloads;
    // Stand-ins for the kit's events while the rig has no action controller.
    engine::Event<Player> noShots;
    engine::Event<Player, bool> noScoping;
};

}  // namespace Dorvane::Characters

namespace Dorvane::Controllers {

// The main camera's own component: the camera the game draws with, for whoever needs it.
class CameraController final : public engine::Component {
    DORVANE_OBJECT(CameraController, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<CameraController>&) {}

    static CameraController* Instance();

    void Awake() override;
    void OnDestroy() override;

    engine::Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(engine::Camera* camera);
    // Adds an overlay camera to those drawn after the main one.
    void AddToCameraStack(engine::Camera* camera);

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::CameraBrain> _brain;
};

}  // namespace Dorvane::Controllers
