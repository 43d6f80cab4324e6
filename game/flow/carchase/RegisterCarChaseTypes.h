#pragma once

namespace Dorvane {

// The car chase's scene components: the enemy cars and the course around them.
void RegisterCarChaseTypes();

}  // namespace Dorvane
