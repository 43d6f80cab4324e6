/*
 * Builds a kinematic target that plays the player's part towards rooms, enemies and the level
 * controller. Spawn clears away the objects tagged Player, assembles a new one and adds this
 * component last; Awake then gives it an eye and ties its death to the mission. Health calls go
 * through to the Health component and tolerate its absence. DealDamage, Revive and
 * GetReadyForAssault change the state first and raise their event last, so listeners see the new
 * state.
 */
#include "tests/support/StandInPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"

namespace Dorvane::Testing {

StandInPlayer& StandInPlayer::Spawn(engine::World& world, engine::Scene* scene, const engine::Vec3& position,
                                      int maxHealth) {
    // The stand-in replaces the scene's own player: two players would split the enemies and the rooms.
    for (engine::SceneObject* other : world.FindAllWithTag("Player")) {
        // Switched off before it is destroyed, so the old player is already inactive whenever the
        // removal takes effect.
        other->SetActive(false);
        world.Destroy(*other);
    }
    engine::SceneObject& object = world.CreateObject("Player", nullptr, scene);
    object.SetTag("Player");
    object.GetTransform().SetPosition(position);
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    object.AddComponent<engine::CapsuleCollider>();
    auto* health = object.AddComponent<Characters::Health>();
    health->SetMaxHealth(maxHealth);
    // Added after the health, body and collider, so these are on the object whenever Awake runs.
    return *object.AddComponent<StandInPlayer>();
}

void StandInPlayer::Awake() {
    Character::Awake();
    // The eye enemies aim and look at.
    engine::SceneObject& own = GetWorld().CreateObject("Eye", &GetObject());
    own.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    eye.Reset(&own);
    // The player's death handler: a dead player fails the mission.
    Listen(OnDead, [](Character&) {
        if (LevelController* controller = LevelController::Instance())
            controller->MissionFailed(LevelController::FailedType::PlayerDied);
    });
}

bool StandInPlayer::DealDamage(int amount, Characters::DamageType type) {
    LevelController* controller = LevelController::Instance();
    // Without a level controller there is no mission to fail, and the hit goes through.
    if (controller && controller->IsMissionFailed()) return false;
    if (Characters::Health* own = GetHealth()) own->DealDamage(amount, type);
    OnDamageReceived.Raise(amount, static_cast<int>(type));
    return true;
}

void StandInPlayer::Revive() {
    IsDead = false;
    if (Characters::Health* own = GetHealth()) own->Reset();
    OnRevive.Raise();
}

int StandInPlayer::GetCurrentHealth() const { return GetHealth() ? GetHealth()->CurrentHealth() : 0; }

void StandInPlayer::RestoreHealth() {
    if (Characters::Health* own = GetHealth()) own->RestoreHealth();
}

void StandInPlayer::SetMaxHealth(int maxHealth) {
    if (Characters::Health* own = GetHealth()) own->SetMaxHealth(maxHealth);
}

int StandInPlayer::GetMaxHealth() const { return GetHealth() ? GetHealth()->MaxHealth : 0; }

void StandInPlayer::GetReadyForAssault(Environment::Room& room, bool takePosition) {
    assaultRoom.Reset(&room);
    engine::Transform& transform = GetTransform();
    if (takePosition)
        if (engine::SceneObject* spot = room.StandingPosition()) transform.SetPosition(spot->GetTransform().Position());
    if (engine::SceneObject* target = room.InitialLookAtTarget()) {
        engine::Vec3 toTarget = target->GetTransform().Position() - transform.Position();
        toTarget.y = 0.0f;
        // A target straight above or below leaves a zero vector, which has no direction; the
        // rotation then stays as it was.
        if (glm::length(toTarget) > 1e-4f) transform.SetRotation(engine::math::LookRotation(glm::normalize(toTarget)));
    }
    OnReadyForAssault.Raise(room);
}

}  // namespace Dorvane::Testing
