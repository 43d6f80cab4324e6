/*
 * Ties the names of the objective kinds to their numbers, then runs engine::TypeOf once over the
 * mission's component types: characters, the level controller, analytics, listeners, rooms, cover
 * and objectives. Nothing is kept or returned, so the whole effect lies in the engine's type
 * registry.
 */
#include "game/flow/RegisterMissionTypes.h"

#include "engine/reflect/FieldCodec.h"
#include "game/flow/CoverSystem.h"
#include "game/flow/DamageTakenAnalytics.h"
#include "game/flow/LevelCompleteTrigger.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelFPSAnalytics.h"
#include "game/flow/MissionListeners.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Room.h"

namespace Dorvane {

void RegisterMissionTypes() {
    // Each name is paired with a literal number, such as "KillCount" with 6, not with the
    // enumerator itself. A change to ObjectiveType therefore has to be repeated here by hand.
    engine::RegisterEnum<Objectives::ObjectiveType>({{"LevelComplete", 0},
                                                     {"Headshot", 1},
                                                     {"Accuracy", 2},
                                                     {"Health", 3},
                                                     {"Explosive", 4},
                                                     {"SaveHostage", 5},
                                                     {"KillCount", 6},
                                                     {"BossKill", 7}});
    engine::TypeOf<MissionCharacter>();
    engine::TypeOf<LevelController>();
    engine::TypeOf<Analytics::LevelFPSAnalytics>();
    engine::TypeOf<DamageTakenAnalytics>();
    engine::TypeOf<ActivateBehavioursOnMissionStart>();
    engine::TypeOf<ActivateBehavioursOnRoomReached>();
    engine::TypeOf<ActivateBehavioursOnRoomComplete>();
    engine::TypeOf<MissionStartListener>();
    engine::TypeOf<LevelStartedListener>();
    engine::TypeOf<Environment::Room>();
    engine::TypeOf<Environment::CoverSystemPlace>();
    engine::TypeOf<Environment::CoverSystem>();
    engine::TypeOf<Controllers::LevelCompleteTrigger>();
    engine::TypeOf<Objectives::ObjectiveManager>();
}

}  // namespace Dorvane
