/*
 * Polls a car chase on a repeating tween and settles two cases that no single hit decides. Once
 * all listed cars are destroyed, the enemies still alive are killed and the polling stops. Until
 * then, a started car that falls too far from the player's car or gets ahead of it is destroyed
 * through its own health, which the first check can count on a later tick.
 */
#include "game/flow/carchase/CheckCarsUnconditionalBehavior.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/carchase/EnemyCarController.h"
#include "game/flow/carchase/PlayerCarController.h"

namespace Dorvane::Car_Level {

void CheckCarsUnconditionalBehavior::Reflect(engine::TypeBuilder<CheckCarsUnconditionalBehavior>& t) {
    t.Field("m_EnemyCars", &CheckCarsUnconditionalBehavior::m_EnemyCars);
    t.Field("m_Enemy", &CheckCarsUnconditionalBehavior::m_Enemy);
    t.Field("m_PlayerCarController", &CheckCarsUnconditionalBehavior::m_PlayerCarController);
    t.Field("m_EnemySelfDestroyDis", &CheckCarsUnconditionalBehavior::m_EnemySelfDestroyDis);
}

void CheckCarsUnconditionalBehavior::Start() {
    _enemyCarCount = static_cast<int>(m_EnemyCars.size());
    // The tween loops without end until the first check kills it, the linked life ends or
    // OnDestroy runs. If the first check kills it, the stuck check still finishes that tick, but
    // finds only destroyed cars to skip.
    _tween = engine::Tweens::DelayedCall(kCheckInterval, [this] {
                 AllCarDestroyWithAllEnemyCheck();
                 CarStuckCheck();
             })
                 .SetLoops(-1)
                 .SetLink(Life());
}

void CheckCarsUnconditionalBehavior::OnDestroy() { _tween.Kill(); }

void CheckCarsUnconditionalBehavior::AllCarDestroyWithAllEnemyCheck() {
    // Counted afresh on each tick; carrying the number over would count the same wreck again.
    _destroyCarCount = 0;
    for (const auto& entry : m_EnemyCars) {
        const EnemyCarController* car = entry.Get();
        if (!car || !car->IsCarDestroy()) continue;
        // Only the wreck that brings the count up to the total gets past this line: with three
        // cars, the third one.
        if (++_destroyCarCount < _enemyCarCount) continue;
        for (const auto& enemy : m_Enemy) {
            Characters::Character* character = enemy.Get();
            if (!character || character->IsDead) continue;
            if (Characters::Health* health = character->GetHealth())
                health->DealDamage(health->MaxHealth, Characters::DamageType::Explosive, false);
        }
        _tween.Kill();
        return;
    }
}

void CheckCarsUnconditionalBehavior::CarStuckCheck() {
    const PlayerCarController* playerCar = m_PlayerCarController.Get();
    if (!playerCar) return;
    const engine::Vec3 chased = playerCar->GetTransform().Position();
    for (const auto& entry : m_EnemyCars) {
        EnemyCarController* car = entry.Get();
        if (!car || !car->IsCarStart() || car->IsCarDestroy()) continue;
        const engine::Vec3 at = car->GetTransform().Position();
        // A car is spared only when it is both within the limit and not ahead on z. With a limit
        // of 30, a car 10 behind stays, while one 10 ahead or 40 behind is destroyed.
        if (glm::distance(at, chased) < m_EnemySelfDestroyDis && at.z <= chased.z) continue;
        // Deals exactly the health that is left, so the car dies by the ordinary damage path.
        if (Characters::Health* health = car->Health()) health->DealDamage(health->CurrentHealth(), Characters::DamageType::Bullet, false);
    }
}

}  // namespace Dorvane::Car_Level
