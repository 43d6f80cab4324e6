#pragma once
namespace Dorvane {

// The player's types and the shooter kit's.
void RegisterPlayerTypes();

}  // namespace Dorvane
