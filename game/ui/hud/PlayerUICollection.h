#pragma once
// The HUD set: a list of the player's HUD objects and the spawned HUD canvas, switched on and off as one so
// that cut-aways can hide the whole HUD. Hidden from its first frame until a caller shows it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tessaly::Brackwell::Interface {
class CanvasSpawner;
}

namespace Dorvane::UI {

class PlayerUICollection : public engine::Component {
    DORVANE_OBJECT(PlayerUICollection, engine::Component)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_UiGameObjects;
    // Shows the set when the mission starts: the mission's opening shot would hand the HUD over then.
    bool m_ShowOnMissionStart = true;

    static void Reflect(engine::TypeBuilder<PlayerUICollection>& t);
    void Awake() override;
    void Start() override;

    void HideAll() { SetAll(false); }
    void ShowAll() { SetAll(true); }
    // Shown, or would be but for a cut-away's hold.
    bool IsShown() const { return shown; }
    // A cut-away hides the set for its length; once the last hold goes, the set shows or stays hidden as
    // it was last asked to (before or meanwhile).
    void Hold(bool hold);
    bool IsHeld() const { return holds > 0; }

private:
    void SetAll(bool active);
    void Apply();
    bool shown = false;
    int holds = 0;
    engine::Ref<Tessaly::Brackwell::Interface::CanvasSpawner> spawner;
};

}  // namespace Dorvane::UI
