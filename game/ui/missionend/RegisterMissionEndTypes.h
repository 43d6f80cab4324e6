#pragma once

namespace Dorvane {

// The mission-end screens' types (and the advertisement placements their content names).
void RegisterMissionEndTypes();

}  // namespace Dorvane
