/*
 * Passes each flow component and data type to engine::TypeOf once and drops the result, since the
 * call itself is what matters; a new type of this group needs its own line here.
 */
#include "game/flow/RegisterFlowTypes.h"

#include "game/flow/GameController.h"
#include "game/flow/LevelCollection.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneInit.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/WeaponLoadHelper.h"

namespace Dorvane {

void RegisterFlowTypes() {
    engine::TypeOf<LevelData>();
    engine::TypeOf<Controllers::WorldMap>();
    engine::TypeOf<Controllers::LevelCollection>();
    engine::TypeOf<LevelManager>();
    engine::TypeOf<SceneInit>();
    engine::TypeOf<GameController>();
    engine::TypeOf<SceneLoader>();
    engine::TypeOf<WeaponLoadHelper>();
}

}  // namespace Dorvane
