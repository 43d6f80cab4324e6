/*
 * Moves its object forward every frame and, on a bonus level, strengthens the player once. Start
 * lifts the block on player input and, when the current level is a bonus level, schedules
 * ApplyBonusBoost; Update does nothing but the movement. The boost looks up the player, weapon and
 * health when it fires, so it works on whatever is equipped by then. Missing objects along the way
 * are skipped.
 */
#include "game/flow/carchase/PlayerCarController.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/Health.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Weapon.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Car_Level {

using Characters::Behaviours::Player::PlayerInputListener;

void PlayerCarController::Reflect(engine::TypeBuilder<PlayerCarController>& t) {
    t.Field("m_Speed", &PlayerCarController::m_Speed);
}

void PlayerCarController::Start() {
    if (Characters::Player* player = Characters::Player::Instance())
        _playerInputListener.Reset(player->GetObject().GetComponentInChildren<PlayerInputListener>(true));
    if (PlayerInputListener* input = _playerInputListener.Get()) input->SetInputBlocked(false);
    const LevelManager* levels = LevelManager::Instance;
    const LevelData* level = levels ? levels->GetCurrentLevelData() : nullptr;
    if (level && level->IsBonusLevel) Invoke("BonusBoost", kBonusDelay, [this] { ApplyBonusBoost(); });
}

void PlayerCarController::Update() { Move(); }

void PlayerCarController::Move() {
    const float dt = GetWorld().GetTime().DeltaTime();
    // Scaling by the frame time keeps the speed independent of the frame rate: 10 units per second
    // over a 0.02 s frame moves 0.2 units.
    GetTransform().Translate(engine::math::Forward * m_Speed * dt);
}

void PlayerCarController::ApplyBonusBoost() {
    Characters::Player* player = Characters::Player::Instance();
    if (!player) return;
    const LevelManager* levels = LevelManager::Instance;
    const float relative = levels ? levels->GetEnemyHealthMultiplierRelativeToFirstWorld() : 1.0f;
    Tessaly::Brackwell::Character* kit = player->AssetCharacter();
    Tessaly::Brackwell::InventoryBehaviour* inventory = kit ? kit->GetInventory() : nullptr;
    auto* weapon = inventory ? dynamic_cast<Tessaly::Brackwell::Weapon*>(inventory->GetEquippedWeapon()) : nullptr;
    if (Data::WeaponData* data = weapon ? weapon->WeaponData() : nullptr) {
        const int tier = data->CurrentLevel();
        if (tier >= 0 && tier < static_cast<int>(data->Stats.size())) {
            // The product starts from the tier's table entry and not from the present
            // damageAmount, so a repeated call does not compound. The cast drops the fraction:
            // damage 25 at 1.5 gives 37.
            weapon->damageAmount = static_cast<int>(static_cast<float>(data->Stats[static_cast<std::size_t>(tier)].Stats.Damage) * relative);
        } else {
            engine::log::Warning("PlayerCarController: weapon \"{}\" has no stats for tier {}", weapon->GetObject().Name(), tier);
        }
    }
    Characters::Health* health = nullptr;
    if (auto* playerHealth = player->GetPlayerHealth()) {
        health = playerHealth->m_Health.Get();
        // m_Health may be unassigned; the Health component on the same object then stands in.
        if (!health) health = playerHealth->GetObject().GetComponent<Characters::Health>();
    }
    // Based on the current health and truncated: 75 gives 112.
    if (health) health->SetMaxHealth(static_cast<int>(static_cast<float>(health->CurrentHealth()) * kBonusHealthFactor));
}

}  // namespace Dorvane::Car_Level
