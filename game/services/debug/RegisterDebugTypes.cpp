/*
 * Asks for each component's reflected type, which is what registers it; a new debug component
 * needs its own line.
 */
#include "game/services/debug/RegisterDebugTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/services/debug/AddDummyCurrency.h"
#include "game/services/debug/DebugConsoleUnlocker.h"

namespace Dorvane::Debugging {

void RegisterDebugTypes() {
    engine::TypeOf<DebugConsoleUnlocker>();
    engine::TypeOf<AddDummyCurrency>();
}

}  // namespace Dorvane::Debugging
