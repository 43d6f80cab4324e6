#include "game/flow/GameController.h"

#include "game/services/LogUnlocker.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Dorvane {

GameController* GameController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.GameController", [] { GameController::Instance = nullptr; }};
}  // namespace

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    t.Field("m_EnableObjectsOnCreation", &GameController::m_EnableObjectsOnCreation);
}

void GameController::Awake() {
    if (Instance && Instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    Instance = this;
    Utilities::LogUnlocker::HideLogIfApplicable();
    GetWorld().GetTime().SetTargetFrameRate(kTargetFrameRate);
    // The desktop build has no screen sleep to hold off and no separate input event system object: the
    // UI system routes pointers itself.
    GetWorld().DontDestroyOnLoad(GetObject());
    for (const engine::Ref<engine::SceneObject>& object : m_EnableObjectsOnCreation)
        if (engine::SceneObject* target = object.Get()) target->SetActive(true);
}

void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Dorvane
