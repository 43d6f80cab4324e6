#pragma once
// The content check behind `dorvane-tools validate`: reads the catalogue and every catalogue entry,
// scene, template and data asset of a content folder in a scratch world, without running a single
// hook, runs each data asset's own CheckContent (what the game checks as it loads them) and the pack
// checks given, and reports every problem found (an empty list: the pack is sound).
#include "engine/reflect/ContentError.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace engine {

class AssetSystem;

// A check across the pack (every data asset already loaded): the game's own rules, such as what makes
// a mission impossible to finish.
using PackCheck = std::function<void(AssetSystem& assets, std::vector<ContentError>& problems)>;

std::vector<ContentError> ValidateContent(const std::filesystem::path& contentFolder, const std::vector<PackCheck>& packChecks = {});

}  // namespace engine
