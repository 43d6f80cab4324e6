#pragma once

namespace Dorvane {

// Doors, interaction zones, the tutorial and the helicopter set pieces.
void RegisterSetPieceTypes();

}  // namespace Dorvane
