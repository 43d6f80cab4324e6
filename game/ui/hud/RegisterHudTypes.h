#pragma once

namespace Dorvane {

// The heads-up display's component types.
void RegisterHudTypes();

}  // namespace Dorvane
