#pragma once
// The shooting coordinator, on the mission's level-controller object: while the player scopes with a
// rifle it lets at most two enemies out of cover at once (one at half health or below), and below half
// health, while the player can be hit, spaces the enemies' shots 1.5 s apart. Bosses are exempt; any
// other weapon, or no scoping, allows everything.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Dorvane::Characters {
class Bandit;
}

namespace Dorvane::Characters::Behaviours::NPC {

class EnemyHiveMind : public engine::Component {
    DORVANE_OBJECT(EnemyHiveMind, engine::Component)

public:
    static constexpr int MAX_ALLOWED_SHOOTING_ENEMIES = 2;
    static constexpr int MAX_ALLOWED_SHOOTING_ENEMIES_AT_CRITICAL_HEALTH = 1;
    static constexpr float DELAY_BETWEEN_FIRE_IF_PLAYER_CAN_GET_HIT = 1.5f;

    static void Reflect(engine::TypeBuilder<EnemyHiveMind>&) {}

    void Start() override;

    bool ShouldGetOutOfCover(const Characters::Bandit& enemy) const;
    bool ShouldGetInCover(const Characters::Bandit& enemy) const;
    bool ShouldFireNow(const Characters::Bandit& enemy) const;
    void AddEnemyAsShooting(Characters::Bandit& enemy);
    void RemoveEnemyAsShooting(const Characters::Bandit& enemy);
    bool IsApplicable(const Characters::Bandit& enemy) const;
    int GetMaxAllowedShootingEnemies() const;
    void Reset() { _shootingEnemies.clear(); }

    int ShootingCount() const { return static_cast<int>(_shootingEnemies.size()); }
    // The player's scoping (the player's action controller reports it).
    void SetScoping(bool scoping) { _isActive = scoping; }
    void SetRifleEquipped(bool rifle) { _isAutomaticRifleEquipped = rifle; }

private:
    float PlayerHealthPercentage() const;
    bool PlayerCanBeShot() const;

    std::vector<engine::Ref<Characters::Bandit>> _shootingEnemies;
    double _lastBulletFiredAt = -1000.0;
    bool _isAutomaticRifleEquipped = false;
    bool _isActive = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
