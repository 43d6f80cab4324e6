#pragma once

namespace Dorvane {

// The player's cut-away views (kill camera, focus shot).
void RegisterViewTypes();

}  // namespace Dorvane
