#include "game/ui/hud/RegisterHudTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/hud/CanvasSpawner.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/hud/MissionPanels.h"
#include "game/ui/hud/MissionStartUI.h"
#include "game/ui/hud/PlayerUICollection.h"
#include "game/ui/hud/UICameraOverlay.h"

namespace Dorvane {

void RegisterHudTypes() {
    engine::TypeOf<Tessaly::Brackwell::Interface::CanvasSpawner>();
    engine::TypeOf<UI::PlayerUICollection>();
    engine::TypeOf<ChallengeItem>();
    engine::TypeOf<ChallengeGroupUI>();
    engine::TypeOf<MissionStartUI>();
    engine::TypeOf<UI::LevelNumberUI>();
    engine::TypeOf<UI::PauseButtonUI>();
    engine::TypeOf<Prefabs::UI::LevelRestartUI>();
    engine::TypeOf<UI::UICameraOverlay>();
}

}  // namespace Dorvane
