#pragma once
// Reserve enemy cars of a car chase. The zone moves along with the road; each time the player enters
// it, the destroyed cars leave the current wave and up to two reserve cars take their places, starting
// at the spawn positions of the holder nearest the player's car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {
class Collider;
}

namespace Dorvane::Car_Level {

class EnemyCarController;

// Where reserve cars come in; the first two positions are used.
class CarSpawnPositionHolder : public engine::Component {
    DORVANE_OBJECT(CarSpawnPositionHolder, engine::Component)

public:
    std::vector<engine::Ref<engine::SceneObject>> SpawnPositions;

    static void Reflect(engine::TypeBuilder<CarSpawnPositionHolder>& t);
};

class EnemyCarStartTriggerAfterRoomStart : public engine::Component {
    DORVANE_OBJECT(EnemyCarStartTriggerAfterRoomStart, engine::Component)

public:
    static constexpr int kMostCarsPerEntry = 2;

    std::vector<engine::Ref<EnemyCarController>> m_EnemyCarsRoomStartVariant;
    std::vector<engine::Ref<EnemyCarController>> m_EnemyCarsAfterRoomStartVariant;
    std::vector<engine::Ref<CarSpawnPositionHolder>> m_SpawnPositionsHolder;

    static void Reflect(engine::TypeBuilder<EnemyCarStartTriggerAfterRoomStart>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The holder nearest the player's car (the earlier one on a tie), or null without holders.
    CarSpawnPositionHolder* NearestHolder() const;
    CarSpawnPositionHolder* LastSpawnHolder() const { return _carSpawnPosition.Get(); }

private:
    void BringInReserves();

    engine::Ref<engine::SceneObject> _playerCar;
    engine::Ref<CarSpawnPositionHolder> _carSpawnPosition;
};

}  // namespace Dorvane::Car_Level
