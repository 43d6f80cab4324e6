#pragma once
// The player's heads-up canvas: created from its template when the player is, not parented to the player,
// so cut-aways can switch the player's objects without touching it.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tessaly::Brackwell::Interface {

class CanvasSpawner : public engine::Component {
    DORVANE_OBJECT(CanvasSpawner, engine::Component)

public:
    engine::AssetReference canvasPrefab;
    // A quality menu template kept with the rig's data; nothing creates it.
    engine::AssetReference qualitySettingsPrefab;

    static void Reflect(engine::TypeBuilder<CanvasSpawner>& t);
    void Awake() override;

    engine::SceneObject* PlayerCanvas() const { return playerCanvas.Get(); }

private:
    engine::Ref<engine::SceneObject> playerCanvas;
};

}  // namespace Tessaly::Brackwell::Interface
