/*
 * Remembers which owner first claimed each saved key and reports a different owner that asks for
 * the same one. Both Claim overloads reduce the owner to a text and meet in ClaimFor, which
 * compares those texts. The map is shared by the whole program and is emptied by Clear or the
 * static reset.
 */
#include "game/progression/SaveKeys.h"

#include "engine/assets/DataAsset.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/reflect/ReportedContentErrors.h"

#include <map>

namespace Dorvane {
namespace {

std::map<std::string, std::string, std::less<>>& Claims() {
    static std::map<std::string, std::string, std::less<>> claims;
    static const engine::StaticResetRegistration reset{"Dorvane.SaveKeys", [] { claims.clear(); }};
    return claims;
}

// This text is the owner's identity: an asset loaded again from the same file under the same name
// may repeat its claims.
std::string Describe(const engine::DataAsset& asset) {
    return (asset.SourceFile().empty() ? std::string("<no file>") : asset.SourceFile()) + " (" + asset.Name() + ")";
}

bool ClaimFor(const std::string& key, const std::string& owner, const std::string& file, const std::string& path,
              const std::string& field) {
    // emplace leaves an existing entry alone, so the first owner keeps the key.
    auto [it, added] = Claims().emplace(key, owner);
    if (added || it->second == owner) return true;
    engine::ReportContentError(engine::ContentError(
        file, path, field, "saved key \"" + key + "\" is also used by " + it->second + "; the two would share their saved progress"));
    return false;
}

}  // namespace

bool SaveKeys::Claim(const std::string& key, const engine::DataAsset& owner, const std::string& field) {
    return ClaimFor(key, Describe(owner), owner.SourceFile(), owner.Name(), field);
}

bool SaveKeys::Claim(const std::string& key, const std::string& owner, const std::string& field) {
    return ClaimFor(key, owner, "", owner, field);
}

void SaveKeys::Clear() { Claims().clear(); }

}  // namespace Dorvane
