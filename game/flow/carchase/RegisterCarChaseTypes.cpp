/*
 * Passes the car chase's component types to engine::TypeOf one by one and drops the results, so
 * the calls count only for what they do inside. CarWheelBlastController and CarSpawnPositionHolder
 * have no header under their own name here; their declarations come in through the other includes.
 */
#include "game/flow/carchase/RegisterCarChaseTypes.h"

#include "game/flow/carchase/CarLevelScrollingObjectController.h"
#include "game/flow/carchase/CheckCarsUnconditionalBehavior.h"
#include "game/flow/carchase/EnemyCarController.h"
#include "game/flow/carchase/EnemyCarStartTriggerAfterRoomStart.h"
#include "game/flow/carchase/PlayerCarController.h"

namespace Dorvane {

void RegisterCarChaseTypes() {
    engine::TypeOf<Car_Level::EnemyCarController>();
    engine::TypeOf<Car_Level::CarWheelBlastController>();
    engine::TypeOf<Car_Level::PlayerCarController>();
    engine::TypeOf<Car_Level::CarLevelScrollingObjectController>();
    engine::TypeOf<Car_Level::CarSpawnPositionHolder>();
    engine::TypeOf<Car_Level::EnemyCarStartTriggerAfterRoomStart>();
    engine::TypeOf<Car_Level::CheckCarsUnconditionalBehavior>();
}

}  // namespace Dorvane
