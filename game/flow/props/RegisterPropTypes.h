#pragma once

namespace Dorvane {

// The missions' dressing: the backdrop, breakable props, windows, trembles, high-resolution materials
// and the portal.
void RegisterPropTypes();

}  // namespace Dorvane
