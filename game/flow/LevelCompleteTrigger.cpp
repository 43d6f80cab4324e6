/*
 * Waits for the player to enter the configured trigger, stops the on-rails run and then asks the
 * mission's LevelController to complete the mission. RestartLevel is a separate path that goes
 * through the scene loader and does not touch the mission's state.
 */
#include "game/flow/LevelCompleteTrigger.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/SceneLoader.h"

namespace Dorvane::Controllers {

void LevelCompleteTrigger::Reflect(engine::TypeBuilder<LevelCompleteTrigger>& t) {
    t.Field("m_TriggerEventLauncher", &LevelCompleteTrigger::m_TriggerEventLauncher);
}

void LevelCompleteTrigger::Awake() {
    if (auto* trigger = m_TriggerEventLauncher.Get()) {
        Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider& other) { OnEntered(other); });
    } else {
        // Without a trigger the component stays in the scene but never completes the mission.
        engine::log::Warning("LevelCompleteTrigger \"{}\" has no trigger (m_TriggerEventLauncher)", GetObject().Path());
    }
}

bool LevelCompleteTrigger::RestartLevel() {
    SceneLoader* loader = SceneLoader::Instance;
    if (!loader) {
        engine::log::Error("LevelCompleteTrigger \"{}\": no scene loader to restart with", GetObject().Path());
        return false;
    }
    if (loader->IsLoading()) {
        engine::log::Warning("LevelCompleteTrigger \"{}\": restart refused, a scene change is already running", GetObject().Path());
        return false;
    }
    loader->LoadLevelAsync(0, false);
    return true;
}

void LevelCompleteTrigger::OnEntered(engine::Collider& other) {
    // Other objects that cross the trigger, such as enemies, are ignored.
    if (!other.GetObject().CompareTag("Player")) return;
    if (auto* run = other.GetObject().GetComponent<IPlayerRailRun>()) {
        run->SetLook(false);
        run->SetMove(false);
    }
    // Entering again does no harm, since MissionComplete ignores repeats; on a failed mission it
    // holds the completion until a revive.
    if (LevelController* controller = LevelController::Instance()) controller->MissionComplete();
}

}  // namespace Dorvane::Controllers
