/*
 * Creates the heads-up canvas once, on Awake, and keeps a reference to it that stays empty when
 * the template is unset or cannot be created.
 */
#include "game/ui/hud/CanvasSpawner.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tessaly::Brackwell::Interface {

void CanvasSpawner::Reflect(engine::TypeBuilder<CanvasSpawner>& t) {
    t.Field("canvasPrefab", &CanvasSpawner::canvasPrefab);
    t.Field("qualitySettingsPrefab", &CanvasSpawner::qualitySettingsPrefab);
}

void CanvasSpawner::Awake() {
    if (!canvasPrefab.IsSet()) {
        engine::log::Error("CanvasSpawner on \"{}\": canvasPrefab is not set; the player has no heads-up canvas", GetObject().Path());
        return;
    }
    engine::SceneObject* canvas = engine::Assets(GetWorld()).Instantiate(canvasPrefab.key);
    if (!canvas) {
        engine::log::Error("CanvasSpawner on \"{}\": the canvas template \"{}\" could not be created", GetObject().Path(), canvasPrefab.key);
        return;
    }
    // Reached only with a canvas in hand, so callers of PlayerCanvas() must expect null after
    // either early return above.
    playerCanvas.Reset(canvas);
}

}  // namespace Tessaly::Brackwell::Interface
