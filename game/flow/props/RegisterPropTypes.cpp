/*
 * Calls engine::TypeOf once for each prop component and ignores what it returns. PortalTeleport is
 * written with its full namespace because it lives outside Dorvane, while the other names resolve
 * from inside it.
 */
#include "game/flow/props/RegisterPropTypes.h"

#include "game/flow/props/BreakableProps.h"
#include "game/flow/props/HighResMaterialSwapper.h"
#include "game/flow/props/ObjectVibration.h"
#include "game/flow/props/PortalTeleport.h"
#include "game/flow/props/ScrollingEnvironment.h"
#include "game/flow/props/Windows.h"

namespace Dorvane {

void RegisterPropTypes() {
    engine::TypeOf<Utilities::ScrollingEnvironment>();
    engine::TypeOf<Utilities::TrainExplosion>();
    engine::TypeOf<Utilities::ObjectBrokenEffect>();
    engine::TypeOf<RandomizeWindowStyles>();
    engine::TypeOf<RevealWindow>();
    engine::TypeOf<ObjectVibrationEffect>();
    engine::TypeOf<HighResMaterialSwapper>();
    engine::TypeOf<Tessaly::Brackwell::PortalTeleport>();
}

}  // namespace Dorvane
