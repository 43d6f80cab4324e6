#pragma once
// What the balancing commands need of a content folder: its data assets by id, loaded through the asset
// system without their enable hooks (so nothing touches saved progress), and a way to rewrite several
// asset files so that either all of them change or none does.
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dorvane::Tools {

// Asset files keep their key order when a command rewrites them.
using OrderedJson = nlohmann::ordered_json;

class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path folder);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // "tables/weapons/X.tsv" for a path inside the folder.
    std::string Display(const std::filesystem::path& path) const;
    // Ids of the data assets whose "$type" is `typeName`, sorted.
    std::vector<std::string> AssetIdsOfType(const std::string& typeName) const;
    const std::filesystem::path* AssetFile(const std::string& id) const;

    // The asset, loaded and checked; null with `error` set when it cannot be loaded or is another type.
    template <typename T>
    T* Load(const std::string& id, std::string& error) {
        engine::DataAsset* asset = LoadAsset(id, error);
        if (!asset) return nullptr;
        T* typed = dynamic_cast<T*>(asset);
        if (!typed) error = Display(*AssetFile(id)) + ": the asset is a " + asset->GetType().Name() + ", not a " + engine::TypeOf<T>().Name();
        return typed;
    }

    // Errors met while reading the catalogue and indexing the assets.
    const std::vector<engine::ContentError>& StartupErrors() const { return assets->StartupErrors(); }

private:
    engine::DataAsset* LoadAsset(const std::string& id, std::string& error);

    std::filesystem::path root;
    std::filesystem::path scratch;
    std::unique_ptr<engine::World> world;
    engine::AssetSystem* assets = nullptr;
};

OrderedJson ReadOrderedJson(const std::filesystem::path& file);
// The two steps of replacing a file, so a test can make either fail for one path.
struct FileOperations {
    std::function<bool(const std::filesystem::path& file, const std::string& text)> write;
    std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
};
FileOperations RealFileOperations();
// What WriteFilesTogether uses while it lives (tests inject faults with it).
class ScopedFileOperations {
public:
    explicit ScopedFileOperations(FileOperations operations);
    ~ScopedFileOperations();
    ScopedFileOperations(const ScopedFileOperations&) = delete;
    ScopedFileOperations& operator=(const ScopedFileOperations&) = delete;

private:
    FileOperations previous;
};

// All or nothing: every file is written to a temporary beside its target, then each target is kept as a
// backup while the temporary is renamed over it; on any failure the renamed targets are restored.
bool WriteFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files, std::string& error);
// An asset file's text: two-space indentation and a final newline.
std::string AssetFileText(const OrderedJson& json);
// The float as the number a designer wrote (0.1, not 0.10000000149011612).
double AuthoredNumber(float value);
bool ReadTextFile(const std::filesystem::path& file, std::string& text);
// The files of `folder` (not its subfolders) with this extension, sorted; none when it is no folder.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const std::string& extension);

}  // namespace Dorvane::Tools
