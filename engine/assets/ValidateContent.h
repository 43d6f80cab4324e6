#pragma once
// The content check behind `dorvane-tools validate`: reads the catalogue and every catalogue entry,
// scene, template and data asset of a content folder in a scratch world, without running a single
// hook, and reports every problem found (an empty list: the pack is sound).
#include "engine/reflect/ContentError.h"

#include <filesystem>
#include <vector>

namespace engine {

std::vector<ContentError> ValidateContent(const std::filesystem::path& contentFolder);

}  // namespace engine
