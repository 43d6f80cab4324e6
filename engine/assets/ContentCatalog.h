#pragma once
// The content catalogue (content/catalog.json): addressable keys, each naming one file and its kind,
// labels that group keys, and remote bundles (a label whose files are downloaded before they load).
//
//   {
//     "entries": { "Weapon_Pistol": { "file": "templates/Weapon_Pistol.json", "kind": "template",
//                                     "size": 812, "sha256": "9f2c..." } },
//     "labels":  { "weapons": ["Weapon_Pistol"] },
//     "bundles": { "weapons": { "source": "remote/weapons", "startLevel": 3, "version": "1" } }
//   }
//
// A file of a remote bundle must list its size and SHA-256: a download is only kept when every file
// matches them.
#include "engine/reflect/ContentError.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ContentKind { Scene, Template, Asset };
std::string_view ContentKindName(ContentKind kind);

struct CatalogEntry {
    std::string key;
    std::string file;    // relative to the content folder, or to the bundle's root for bundled entries
    ContentKind kind = ContentKind::Template;
    std::string bundle;  // label of the remote bundle that holds the file; empty when it ships with the game
    std::optional<std::uint64_t> size;  // bytes, as published with the bundle
    std::string sha256;                 // lower-case hex; empty when not listed
};

struct RemoteBundle {
    std::string label;
    std::string source;      // a folder (relative to the content folder, or absolute) or an http(s) URL
    int startLevel = -1;     // the level from which the game starts the download by itself; -1: never
    std::string version;     // a cached copy of another version does not count as downloaded
    std::vector<std::string> keys;

    bool IsUrl() const;
};

class ContentCatalog {
public:
    ContentCatalog() = default;

    // Reads <contentFolder>/catalog.json; throws the first ContentError.
    static ContentCatalog Load(const std::filesystem::path& contentFolder);
    // Reads it collecting every error; the entries that are sound are kept.
    static ContentCatalog Load(const std::filesystem::path& contentFolder, std::vector<ContentError>& errors);

    static constexpr const char* kFileName = "catalog.json";

    const std::filesystem::path& ContentFolder() const { return contentFolder; }
    const std::vector<CatalogEntry>& Entries() const { return entries; }
    const CatalogEntry* Find(std::string_view key) const;
    bool HasLabel(std::string_view label) const;
    const std::vector<std::string>& LabelKeys(std::string_view label) const;
    // A key stands for itself, a label for its keys (a name that is both is taken as the key).
    std::vector<std::string> Expand(std::string_view keyOrLabel) const;
    bool Knows(std::string_view keyOrLabel) const { return Find(keyOrLabel) || HasLabel(keyOrLabel); }

    const std::vector<RemoteBundle>& Bundles() const { return bundles; }
    const RemoteBundle* Bundle(std::string_view label) const;
    const RemoteBundle* BundleOfKey(std::string_view key) const;

private:
    std::filesystem::path contentFolder;
    std::vector<CatalogEntry> entries;
    std::map<std::string, std::size_t, std::less<>> entryIndex;
    std::map<std::string, std::vector<std::string>, std::less<>> labels;
    std::vector<RemoteBundle> bundles;
};

}  // namespace engine
