#pragma once

namespace Dorvane {

// Every type the main menu's content names.
void RegisterMenuTypes();

}  // namespace Dorvane
