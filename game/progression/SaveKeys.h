#pragma once
// Saved keys are built from authored names ("<UniqueName>_unlocked", "<Label>_save_data" ...), and
// weapons, characters and skins share suffixes, so two assets with the same name would silently share
// their progress. Every asset claims its keys when it is loaded; a key claimed by a second asset is
// reported as a content error naming both files. The keys themselves are never changed, so saved
// progress stays readable.
#include <string>

namespace engine {
class DataAsset;
}

namespace Dorvane {

class SaveKeys {
public:
    SaveKeys() = delete;

    // False (and an error in the log) when another asset already claimed `key`. `field` names the
    // authored field the key is built from.
    static bool Claim(const std::string& key, const engine::DataAsset& owner, const std::string& field);
    // A claim that is not tied to a data asset's file.
    static bool Claim(const std::string& key, const std::string& owner, const std::string& field);
    static void Clear();
};

}  // namespace Dorvane
