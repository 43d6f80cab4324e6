/*
 * Checks a whole content folder by loading it into a throwaway world and gathering the
 * ContentErrors that come up. ValidateContent walks the catalogue first, then the scene, template
 * and asset folders, and hands each file to the AssetSystem check for its kind. Scenes and
 * templates are built in a scratch scene that is unloaded again, while data assets stay loaded.
 * The order matters: the per-asset and pack checks at the end read the loaded assets, so they must
 * come after all the loading.
 */
#include "engine/assets/ValidateContent.h"

#include "engine/assets/AssetSystem.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/Sha256.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace engine {
namespace {

// A folder that does not exist gives an empty list, and a read error ends the walk with what was
// found so far instead of throwing. Names starting with a dot are skipped.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, std::string_view suffix, bool recursive) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    auto take = [&](const std::filesystem::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.ends_with(suffix) && !name.starts_with(".")) out.push_back(entry.path());
    };
    if (recursive)
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
             it.increment(ec))
            take(*it);
    else
        for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            take(*it);
    // Directory order is unspecified, so sorting keeps the order of reported problems the same
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// The scene is built inside the builder's Commit, with inspect passed as the step that follows the
// build, so inspect sees the scene before it is unloaded. Problems leave as exceptions for the
// caller to collect.
void AssetSystem::CheckSceneFile(const std::filesystem::path& path,
                                 const std::function<void(const Scene& scene, const std::string& file)>& inspect) {
    const std::string display = Display(path);
    const Json root = ReadJsonFile(path, display);
    Scene& scratch = world.CreateScene("check:" + display);
    ObjectBuilder builder(
        world, display, [this](const std::string& id, LoadContext& ctx) { return AssetForReference(id, ctx); },
        [this](const std::string& key) { return KnowsAddress(key); },
        [this](const std::string& key, LoadContext& ctx) { return TemplateForNesting(key, ctx); });
    try {
        builder.Commit([&] { builder.BuildScene(root, scratch); }, [&] { if (inspect) inspect(scratch, display); }, false);
    } catch (...) {
        // The scratch scene must go on failure too, or a half-built one would stay in the world
        // while later files are checked.
        world.UnloadScene(scratch);
        throw;
    }
    world.UnloadScene(scratch);
}

void AssetSystem::CheckTemplateFile(const std::filesystem::path& path) {
    const std::string display = Display(path);
    const Json root = ReadJsonFile(path, display);
    // Tested before the scratch scene is made, so this throw leaves nothing to unload.
    if (!root.is_object()) throw ContentError(display, "", "", "expected an object template, got " + detail::JsonKind(root));
    Scene& scratch = world.CreateScene("check:" + display);
    ObjectBuilder builder(
        world, display, [this](const std::string& id, LoadContext& ctx) { return AssetForReference(id, ctx); },
        [this](const std::string& key) { return KnowsAddress(key); },
        [this](const std::string& key, LoadContext& ctx) { return TemplateForNesting(key, ctx); });
    try {
        builder.Commit([&] { builder.Build(root, nullptr, &scratch); }, {}, false);
    } catch (...) {
        world.UnloadScene(scratch);
        throw;
    }
    world.UnloadScene(scratch);
}

// The id is the file name without its last extension. An asset already in either map is not loaded
// again: a loaded one passes, and a failed one throws its stored error so that it still reaches
// the report.
void AssetSystem::CheckAssetFile(const std::filesystem::path& path) {
    const std::string id = path.stem().string();
    if (auto it = assets.find(id); it != assets.end()) return;
    if (auto it = failedAssets.find(id); it != failedAssets.end()) throw it->second;
    LoadAssetFile(path, Display(path), id);
}

namespace {

// A published file must match what the catalogue lists, or every download of its bundle fails.
void CheckPublishedFile(const CatalogEntry& entry, const std::filesystem::path& path, std::vector<ContentError>& errors) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string where = "entries/" + entry.key;
    // A wrong size is reported alone, as the digest would then differ as well. A size or digest
    // that the entry leaves out is not compared.
    if (entry.size && *entry.size != bytes.size())
        errors.emplace_back(ContentCatalog::kFileName, where, "size",
                            "the published file has " + std::to_string(bytes.size()) + " bytes: downloads of bundle \"" + entry.bundle +
                                "\" would fail");
    else if (!entry.sha256.empty() && entry.sha256 != Sha256::Hex(bytes))
        errors.emplace_back(ContentCatalog::kFileName, where, "sha256",
                            "the published file's SHA-256 is " + Sha256::Hex(bytes) + ": downloads of bundle \"" + entry.bundle +
                                "\" would fail");
}

}  // namespace

std::vector<ContentError> ValidateContent(const std::filesystem::path& contentFolder, const std::vector<PackCheck>& packChecks) {
    World scratch;
    AssetSettings settings;
    settings.contentFolder = contentFolder;
    settings.cacheFolder = std::filesystem::temp_directory_path() / "dorvane-validate-no-cache";
    settings.runEnableHooks = false;
    settings.bundlesFromSource = true;
    AssetSystem& assets = scratch.AddSystem<AssetSystem>(scratch, settings);

    // The list starts with the start-up errors and everything below appends to it, so one bad file
    // does not hide the problems of the next.
    std::vector<ContentError> errors = assets.StartupErrors();
    std::error_code ec;
    if (!std::filesystem::exists(contentFolder / ContentCatalog::kFileName, ec))
        errors.emplace_back(ContentCatalog::kFileName, "", "", "file not found");

    // Holds canonical paths, so a file listed in the catalogue and met again by the folder scan,
    // or reached by two spellings of its path, is checked and reported once.
    std::set<std::string> checked;
    auto check = [&](ContentKind kind, const std::filesystem::path& path) {
        std::error_code canonicalError;
        if (!checked.insert(std::filesystem::weakly_canonical(path, canonicalError).string()).second) return;
        try {
            switch (kind) {
                case ContentKind::Scene: assets.CheckSceneFile(path); break;
                case ContentKind::Template: assets.CheckTemplateFile(path); break;
                case ContentKind::Asset: assets.CheckAssetFile(path); break;
            }
        } catch (const ContentError& e) {
            errors.push_back(e);
        }
    };

    const ContentCatalog& catalog = assets.Catalog();
    for (const CatalogEntry& entry : catalog.Entries()) {
        std::filesystem::path path = contentFolder / entry.file;
        if (!entry.bundle.empty()) {
            const RemoteBundle* bundle = catalog.Bundle(entry.bundle);
            if (!bundle || bundle->IsUrl()) continue;  // hosted elsewhere: nothing to read here
            std::filesystem::path source(bundle->source);
            // A relative source counts from the content folder: source "remote" with file "a.json"
            // gives contentFolder/remote/a.json.
            path = (source.is_absolute() ? source : contentFolder / source) / entry.file;
        }
        if (!std::filesystem::is_regular_file(path, ec)) {
            std::string problem = DisplayPath(path, contentFolder);
            problem.insert(0, 1, '"');
            problem += "\" does not exist";
            errors.emplace_back(ContentCatalog::kFileName, "entries/" + entry.key, "file", std::move(problem));
            continue;
        }
        if (!entry.bundle.empty()) CheckPublishedFile(entry, path, errors);
        check(entry.kind, path);
    }
    // These scans pick up files the catalogue does not list. Scenes are taken from the top of
    // their folder only, templates and assets from subfolders as well.
    for (const auto& path : FilesUnder(contentFolder / "scenes", ".scene.json", false)) check(ContentKind::Scene, path);
    for (const auto& path : FilesUnder(contentFolder / "templates", ".json", true)) check(ContentKind::Template, path);
    for (const auto& path : FilesUnder(contentFolder / "assets", ".json", true)) check(ContentKind::Asset, path);
    // The checks the game runs on every data asset it loads, then what the pack as a whole needs.
    for (const DataAsset* asset : assets.LoadedAssets()) asset->CheckContent(errors);
    // A pack check may add problems or throw. A thrown ContentError ends that check alone: what it
    // had already added stays, and the next check still runs.
    for (const PackCheck& packCheck : packChecks) {
        try {
            packCheck(assets, errors);
        } catch (const ContentError& e) {
            errors.push_back(e);
        }
    }
    return errors;
}

}  // namespace engine
