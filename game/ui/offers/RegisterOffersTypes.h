#pragma once

namespace Dorvane {

void RegisterOffersTypes();

}  // namespace Dorvane
