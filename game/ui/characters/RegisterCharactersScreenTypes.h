#pragma once

namespace Dorvane {

// The characters screen, its previews and turntables, the character upgrade, the skins tab and the badges.
void RegisterCharactersScreenTypes();

}  // namespace Dorvane
