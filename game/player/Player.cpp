/*
 * Joins the player's separate behaviours behind one component and keeps a static reference through
 * which other code finds it. Awake collects the sibling components, Start subscribes to rooms and
 * cover changes, and OnDestroy undoes both the subscriptions and the static reference. Calls are
 * then passed on to the kit character, the health, the cover or the invincibility, each with a
 * fallback for a missing component. CameraController keeps a static reference of its own in the
 * same way.
 */
#include "game/player/Player.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Health.h"
#include "game/flow/Room.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInvincibility.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Characters {

namespace {
engine::Ref<Player>& Cached() {
    static engine::Ref<Player> cached;
    return cached;
}
// The cached reference is a function-local static that no scene object owns, so this registration
// supplies the way to empty it.
const engine::StaticResetRegistration resetPlayer{"Dorvane::Characters::Player::Instance", [] { Cached().Reset(); }};
}  // namespace

void Player::Reflect(engine::TypeBuilder<Player>&) {}

Player* Player::Instance() {
    // A player already being destroyed is not handed out from the cache.
    if (Player* player = Cached().Get(); player && !player->IsBeingDestroyed()) return player;
    engine::World* world = engine::World::CurrentOrNull();
    engine::SceneObject* tagged = world ? world->FindWithTag(kTag) : nullptr;
    // A failed search stores null, so the next call searches again instead of remembering the
    // miss.
    Cached().Reset(tagged ? tagged->GetComponent<Player>() : nullptr);
    return Cached().Get();
}

void Player::Awake() {
    Character::Awake();
    Cached().Reset(this);
    _playerHealth.Reset(GetComponent<Behaviours::Player::PlayerHealth>());
    // This is the kit's Character, a different class from the base whose Awake runs above.
    _assetCharacter.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _cover.Reset(GetComponent<Behaviours::Player::PlayerCoverBehaviour>());
    _invincibility.Reset(GetComponent<Behaviours::Player::PlayerInvincibility>());
    // The eye is taken once, here. Without a kit character or a world camera it stays empty, and
    // GetEyePosition falls back to the player's own position.
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get())
        if (engine::VirtualCamera* camera = character->GetVCameraWorld()) _eyeCameraTrans.Reset(&camera->GetObject());
}

void Player::Start() {
    // Rooms and their cover changes live as long as the player.
    for (Environment::Room* room : GetWorld().FindObjectsOfType<Environment::Room>(true)) {
        listeners.Listen(room->OnRoomComplete, [this] { OnRoomComplete(); });
        // A room object can carry several cover changes, and each one gets its own subscription.
        for (Behaviours::Player::PlayerChangeCover* change : room->GetObject().GetComponents<Behaviours::Player::PlayerChangeCover>())
            listeners.Listen(change->OnPlayerChangedCover, [this] { OnCoverChanged(); });
    }
}

void Player::OnDestroy() {
    listeners.Clear();
    // Only the current holder empties the slot, so a newer player that has registered itself in
    // the meantime stays reachable.
    if (Cached().Peek() == this) Cached().Reset();
}

void Player::OnRoomComplete() {
    // Finished calls are dropped before a new one is added, so the list does not grow with every
    // cleared room.
    std::erase_if(reloads, [](const engine::Tween& tween) { return !tween.IsActive(); });
    // The callback captures this, hence the link to the component's life. The kit character is
    // looked up when the delay ends, not when it starts.
    reloads.push_back(engine::Tweens::DelayedCall(kRoomCompleteReloadDelay, [this] {
                          if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) character->ReloadIfNotFull();
                      }).SetLink(Life()));
}

void Player::OnCoverChanged() {
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) character->ReloadIfNotFull();
}

bool Player::SwitchWeapon(int weaponIndex) {
    Tessaly::Brackwell::Character* character = _assetCharacter.Get();
    return character && character->EquipWeapon(weaponIndex);
}

engine::Vec3 Player::GetEyePosition() const {
    if (engine::SceneObject* eye = _eyeCameraTrans.Get()) return eye->GetTransform().Position();
    return GetTransform().Position();
}

// An empty result covers a missing kit character, a missing inventory and no equipped weapon
// alike.
std::optional<Data::WeaponClass> Player::GetEquippedWeaponClass() const {
    const Tessaly::Brackwell::Character* character = _assetCharacter.Get();
    const Tessaly::Brackwell::InventoryBehaviour* inventory = character ? character->GetInventory() : nullptr;
    const Data::WeaponData* equipped = inventory ? inventory->GetEquipped() : nullptr;
    if (!equipped) return std::nullopt;
    return equipped->Class;
}

void Player::Revive() {
    // Cleared first, so listeners to the health's reset and to OnRevive already find the player
    // alive.
    IsDead = false;
    if (Health* own = GetHealth()) {
        own->SetEnabled(true);
        own->Reset();
    }
    if (engine::Animator* animator = GetAnimator()) animator->SetBool(AnimHashes::IsDeadKey, false);
    OnRevive.Raise();
}

bool Player::IsInCover() const { return _cover && _cover->IsInCover(); }

engine::EventSink<>& Player::WeaponFiredEvent() {
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) return character->OnWeaponFired;
    return noShots;
}

engine::EventSink<bool>& Player::ScopingEvent() {
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) return character->OnScoping;
    return noScoping;
}

bool Player::DealDamage(int amount, DamageType type) {
    // Bullets ask the invincibility windows; a blade or a blast reaches the player's health as it is.
    if (type == DamageType::Bullet && _invincibility && !_invincibility->CanBeShotByProjectile()) return false;
    Behaviours::Player::PlayerHealth* playerHealth = _playerHealth.Get();
    // With no health component the hit counts as refused.
    return playerHealth && playerHealth->DealDamage(amount, type);
}

bool Player::CanBeShot() const {
    // When the invincibility component exists its answer is final, and cover is not asked here;
    // cover decides only in its absence.
    if (_invincibility) return _invincibility->CanBeShot();
    return !IsInCover();
}

bool Player::MustGetHit() const { return _invincibility && _invincibility->MustGetHit(); }

}  // namespace Dorvane::Characters

namespace Dorvane::Controllers {

namespace {
engine::Ref<CameraController>& Current() {
    static engine::Ref<CameraController> current;
    return current;
}
const engine::StaticResetRegistration resetCamera{"Dorvane::Controllers::CameraController::Instance", [] { Current().Reset(); }};
}  // namespace

CameraController* CameraController::Instance() { return Current().Get(); }

void CameraController::Awake() {
    Current().Reset(this);
    _camera.Reset(GetComponent<engine::Camera>());
    _brain.Reset(GetComponent<engine::CameraBrain>());
}

void CameraController::OnDestroy() {
    // The same rule as for the player: a controller that has been replaced must not clear its
    // successor.
    if (Current().Peek() == this) Current().Reset();
}

void CameraController::SetCamera(engine::Camera* camera) { _camera.Reset(camera); }

void CameraController::AddToCameraStack(engine::Camera* camera) {
    // The main camera is not stacked onto itself, and a null on either side makes the call do
    // nothing.
    if (engine::Camera* main = _camera.Get(); main && camera && camera != main) main->AddOverlay(*camera);
}

}  // namespace Dorvane::Controllers
