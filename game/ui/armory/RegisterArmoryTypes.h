#pragma once

namespace Dorvane {

// The armory's components, for content.
void RegisterArmoryTypes();

}  // namespace Dorvane
