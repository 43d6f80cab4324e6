#pragma once
// The car chase's periodic check, every five seconds of game time: a started enemy car that fell too
// far behind the player's car or got ahead of it is destroyed, and once every listed enemy car is
// destroyed the listed enemies still alive die and the checks stop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Dorvane::Characters {
class Character;
}

namespace Dorvane::Car_Level {

class EnemyCarController;
class PlayerCarController;

class CheckCarsUnconditionalBehavior : public engine::Component {
    DORVANE_OBJECT(CheckCarsUnconditionalBehavior, engine::Component)

public:
    static constexpr float kCheckInterval = 5.0f;  // seconds of scaled time

    std::vector<engine::Ref<EnemyCarController>> m_EnemyCars;
    std::vector<engine::Ref<Characters::Character>> m_Enemy;
    engine::Ref<PlayerCarController> m_PlayerCarController;
    float m_EnemySelfDestroyDis = 60.0f;

    static void Reflect(engine::TypeBuilder<CheckCarsUnconditionalBehavior>& t);

    void Start() override;
    void OnDestroy() override;

    void AllCarDestroyWithAllEnemyCheck();
    void CarStuckCheck();
    bool IsChecking() const { return _tween.IsActive(); }

private:
    int _enemyCarCount = 0;
    int _destroyCarCount = 0;
    engine::Tween _tween;
};

}  // namespace Dorvane::Car_Level
