#include "game/player/RegisterPlayerTypes.h"

#include "game/player/UILoader.h"
#include "game/player/WeaponOverride.h"
#include "game/player/FlashLightHelper.h"
#include "game/player/OutlineSelectionChecker.h"
#include "game/player/PlayerFOV.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/ScopeAimButton.h"
#include "game/player/RotateOnShoot.h"
#include "game/player/SelectionOutline.h"
#include "game/player/WeaponPreview.h"
#include "game/player/kit/RegisterKitTypes.h"

namespace Dorvane {

void RegisterPlayerTypes() {
    Tessaly::Brackwell::RegisterKitTypes();
    engine::TypeOf<WeaponOverride>();
    engine::TypeOf<UILoader>();
    engine::TypeOf<WeaponPreview>();
    engine::TypeOf<Utilities::QuaternionClamp>();
    engine::TypeOf<ScopeAimButton>();
    engine::TypeOf<SelectionOutline>();
    engine::TypeOf<OutlineSelectionChecker>();
    engine::TypeOf<RotateOnShoot>();
    engine::TypeOf<PlayerFOV>();
    engine::TypeOf<FlashLightHelper>();
}

}  // namespace Dorvane
