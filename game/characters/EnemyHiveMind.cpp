/*
 * Answers enemies' questions about leaving cover, returning to it and firing, from a shared list
 * of the bandits now shooting. Start reads the player's weapon and listens for scoping, room
 * starts and enemy shots; the queries combine that state with the player's current health. The
 * list is right only if enemies call AddEnemyAsShooting and RemoveEnemyAsShooting as they start
 * and stop.
 */
#include "game/characters/EnemyHiveMind.h"

#include "engine/core/World.h"
#include "game/characters/Bandit.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

void EnemyHiveMind::Start() {
    if (auto* player = PlayerLink::Find<IPlayer>(GetWorld())) {
        const auto weapon = player->GetEquippedWeaponClass();
        _isAutomaticRifleEquipped = weapon && *weapon == Data::WeaponClass::Rifle;
    }
    if (auto* target = PlayerLink::Find<IPlayerTarget>(GetWorld())) Listen(target->ScopingEvent(), [this](bool on) { _isActive = on; });
    if (LevelController* level = LevelController::Instance()) {
        // A new room empties the shooting list, so enemies of the last room don't use up its
        // slots.
        Listen(level->OnRoomStarted, [this](Environment::Room& room) {
            Reset();
            Listen(room.OnEnemyWeaponFired, [this] { _lastBulletFiredAt = GetWorld().GetTime().TimeSinceStart(); });
        });
    }
}

bool EnemyHiveMind::IsApplicable(const Characters::Bandit& enemy) const {
    return _isAutomaticRifleEquipped && !enemy.IsBoss() && _isActive;
}

float EnemyHiveMind::PlayerHealthPercentage() const {
    auto* health = PlayerLink::Find<IPlayerHealth>(GetWorld());
    // With no health component or a maximum of zero, the player counts as fully healthy, which
    // also avoids dividing by zero.
    if (!health || health->GetMaxHealth() <= 0) return 1.0f;
    return static_cast<float>(health->GetCurrentHealth()) / static_cast<float>(health->GetMaxHealth());
}

bool EnemyHiveMind::PlayerCanBeShot() const {
    auto* target = PlayerLink::Find<IPlayerTarget>(GetWorld());
    return target && target->CanBeShot();
}

int EnemyHiveMind::GetMaxAllowedShootingEnemies() const {
    // Exactly half counts as critical: 51 of 100 allows two shooters, 50 of 100 allows one.
    return PlayerHealthPercentage() > 0.5f ? MAX_ALLOWED_SHOOTING_ENEMIES : MAX_ALLOWED_SHOOTING_ENEMIES_AT_CRITICAL_HEALTH;
}

bool EnemyHiveMind::ShouldGetOutOfCover(const Characters::Bandit& enemy) const {
    if (!IsApplicable(enemy)) return true;
    return ShootingCount() < GetMaxAllowedShootingEnemies();
}

bool EnemyHiveMind::ShouldGetInCover(const Characters::Bandit& enemy) const {
    if (!IsApplicable(enemy)) return false;
    // Strictly greater, while leaving cover needs strictly fewer, so at the limit nobody is told
    // to move. If two are shooting when health drops to half, 2 > 1 sends them back.
    return ShootingCount() > GetMaxAllowedShootingEnemies();
}

bool EnemyHiveMind::ShouldFireNow(const Characters::Bandit& enemy) const {
    if (IsApplicable(enemy) && PlayerCanBeShot() && PlayerHealthPercentage() < 0.5f &&
        GetWorld().GetTime().TimeSinceStart() - _lastBulletFiredAt < DELAY_BETWEEN_FIRE_IF_PLAYER_CAN_GET_HIT)
        return false;
    return true;
}

void EnemyHiveMind::AddEnemyAsShooting(Characters::Bandit& enemy) {
    const bool listed = std::any_of(_shootingEnemies.begin(), _shootingEnemies.end(), [&](const auto& b) { return b.Get() == &enemy; });
    if (!listed) _shootingEnemies.emplace_back(&enemy);
}

void EnemyHiveMind::RemoveEnemyAsShooting(const Characters::Bandit& enemy) {
    // Expired references go too, since ShootingCount takes the raw list size and would still count
    // them.
    std::erase_if(_shootingEnemies, [&](const auto& b) { return !b || b.Get() == &enemy; });
}

}  // namespace Dorvane::Characters::Behaviours::NPC
