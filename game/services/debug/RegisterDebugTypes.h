#pragma once

namespace Dorvane::Debugging {

// The testers' components, registered in every build so the same content loads; they do nothing in a
// release build.
void RegisterDebugTypes();

}  // namespace Dorvane::Debugging
