/*
 * Switches a list of scene objects and the spawned canvas on or off together. Two independent
 * states decide the result: the visibility last asked for and a count of holds. Changing either
 * one ends in Apply, which shows the set when it was asked for and nothing holds it.
 */
#include "game/ui/hud/PlayerUICollection.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelController.h"
#include "game/ui/hud/CanvasSpawner.h"

#include <algorithm>

namespace Dorvane::UI {

void PlayerUICollection::Reflect(engine::TypeBuilder<PlayerUICollection>& t) {
    t.Field("m_UiGameObjects", &PlayerUICollection::m_UiGameObjects);
    t.Field("m_ShowOnMissionStart", &PlayerUICollection::m_ShowOnMissionStart);
}

void PlayerUICollection::Awake() { spawner.Reset(GetComponentInParent<Tessaly::Brackwell::Interface::CanvasSpawner>(true)); }

void PlayerUICollection::Start() {
    HideAll();
    if (!m_ShowOnMissionStart) return;
    LevelController* level = LevelController::Instance();
    if (!level) return;
    // Whichever was created first, a mission already under way shows the HUD at once.
    if (level->IsMissionStarted()) {
        ShowAll();
        return;
    }
    Listen(level->OnMissionStarted, [this] { ShowAll(); });
}

void PlayerUICollection::SetAll(bool active) {
    shown = active;
    Apply();
}

void PlayerUICollection::Hold(bool hold) {
    // The count stops at zero, so a release without a hold changes nothing: from 0 it gives max(0,
    // -1) = 0. Two holds need two releases.
    holds = std::max(0, holds + (hold ? 1 : -1));
    Apply();
}

void PlayerUICollection::Apply() {
    const bool active = shown && holds == 0;
    for (const auto& object : m_UiGameObjects)
        if (engine::SceneObject* o = object.Get()) o->SetActive(active);
    if (spawner)
        if (engine::SceneObject* canvas = spawner->PlayerCanvas()) canvas->SetActive(active);
}

}  // namespace Dorvane::UI
