#include "game/flow/LevelCompleteTrigger.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"

namespace Dorvane::Controllers {

void LevelCompleteTrigger::Reflect(engine::TypeBuilder<LevelCompleteTrigger>& t) {
    t.Field("m_TriggerEventLauncher", &LevelCompleteTrigger::m_TriggerEventLauncher);
}

void LevelCompleteTrigger::Awake() {
    if (auto* trigger = m_TriggerEventLauncher.Get()) {
        Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider& other) { OnEntered(other); });
    } else {
        engine::log::Warning("LevelCompleteTrigger \"{}\" has no trigger (m_TriggerEventLauncher)", GetObject().Path());
    }
}

void LevelCompleteTrigger::OnEntered(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    if (auto* run = other.GetObject().GetComponent<IPlayerRailRun>()) {
        run->SetLook(false);
        run->SetMove(false);
    }
    if (LevelController* controller = LevelController::Instance()) controller->MissionComplete();
}

}  // namespace Dorvane::Controllers
