#pragma once
// Makes the mission runtime's component types and enums known to content loading: the level
// controller and its listeners, rooms, cover systems and objectives.
namespace Dorvane {

void RegisterMissionTypes();

}  // namespace Dorvane
