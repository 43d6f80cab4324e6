#pragma once
// Makes the characters' component types and enums known to content loading.
namespace Dorvane::Characters {

void RegisterCharacterTypes();

}  // namespace Dorvane::Characters
