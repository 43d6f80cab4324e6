/*
 * Starts and ends the asset system, maps keys and ids to files, and loads data assets. The
 * constructor reads the catalogue and indexes assets/, collecting problems in startupErrors.
 * LoadAssetChecked first consults the loaded and the failed assets, then finds an address and has
 * LoadAssetFile read the JSON, create the object through the type registry and fill its fields.
 * References met on the way come back through AssetForReference, so one load can start others
 * before it ends. GetAsset wraps this for callers that want a report and null instead of an
 * exception.
 */
#include "engine/assets/AssetSystem.h"

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetSystemInternal.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/World.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/reflect/ReportedContentErrors.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Gives the id of a data asset file: "assets/guns/Pistol.json" becomes "Pistol". Other extensions
// stay in the name.
std::string StemOf(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    if (EndsWith(name, ".json")) name.resize(name.size() - 5);
    return name;
}

// Reads a data asset's fields: ids name other data assets; keys are checked against the catalogue.
class AssetFileResolver final : public ReferenceResolver, public AddressResolver {
public:
    AssetFileResolver(std::function<Object*(const std::string&, LoadContext&)> assetById,
                      std::function<bool(const std::string&)> addressKnown)
        : findAsset(std::move(assetById)), knows(std::move(addressKnown)) {}

    // Set after construction, because LoadContext takes the resolver in its own constructor. It
    // must point to the context before FindAsset is called.
    LoadContext* ctx = nullptr;

    Object* FindLocal(const std::string&) override { return nullptr; }
    Object* FindAsset(const std::string& id) override { return findAsset(id, *ctx); }
    bool KnowsAddress(const std::string& keyOrLabel) override { return knows(keyOrLabel); }

private:
    std::function<Object*(const std::string&, LoadContext&)> findAsset;
    std::function<bool(const std::string&)> knows;
};

}  // namespace

std::string SceneNameOfFile(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    // The longer suffix is tested first; otherwise "Menu.scene.json" would lose only ".json" and
    // become "Menu.scene".
    if (EndsWith(name, ".scene.json")) name.resize(name.size() - 11);
    else if (EndsWith(name, ".json")) name.resize(name.size() - 5);
    return name;
}

// Guards the fallback lookups that join a name to a content folder: a name must be a single path
// component, so "guns/Pistol" is refused.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

AssetSystem::AssetSystem(World& owner, AssetSettings options) : world(owner), settings(std::move(options)) {
    // Settings are corrected before anything uses them: TickScenes divides by latencyFrames, and
    // the downloads below receive the final cache folder.
    settings.latencyFrames = std::max(1, settings.latencyFrames);
    if (settings.cacheFolder.empty()) settings.cacheFolder = DefaultDataDirectory() / "content-cache";
    std::error_code ec;
    if (std::filesystem::exists(settings.contentFolder / ContentCatalog::kFileName, ec))
        catalog = ContentCatalog::Load(settings.contentFolder, startupErrors);
    else
        log::Warning("no {} in {}: only content folder names resolve", ContentCatalog::kFileName,
                     settings.contentFolder.generic_string());
    downloads = std::make_unique<BundleDownloads>(settings.contentFolder, settings.cacheFolder);
    IndexAssetFiles();
    for (const ContentError& e : startupErrors) log::Error("{}", e.what());
}

AssetSystem::~AssetSystem() {
    // A SceneLoadOperation can outlive this system. Clearing the world pointer makes its GetScene
    // return null instead of reaching into a world that may be gone.
    for (auto& weak : issuedSceneLoads)
        if (auto state = weak.lock()) state->world = nullptr;
    operations.clear();
    sceneLoads.clear();
    // Data assets end in the reverse of their load order, as the process would tear them down.
    for (auto it = assetOrder.rbegin(); it != assetOrder.rend(); ++it) {
        DataAsset* asset = *it;
        // Assets loaded with enable hooks off were never enabled, so they get no OnDisable.
        if (!asset->enabled) continue;
        asset->enabled = false;
        asset->OnDisable();
    }
    templates.clear();
    // Comes after the last OnDisable, so a hook can still use other data assets.
    assets.clear();
}

// Applies to waiting scene loads too, since TickScenes reads these settings on each tick. Negative
// seconds count as zero.
void AssetSystem::SetLatency(int frames, double seconds) {
    settings.latencyFrames = std::max(1, frames);
    settings.latencySeconds = std::max(0.0, seconds);
}

std::string AssetSystem::Display(const std::filesystem::path& path) const { return DisplayPath(path, settings.contentFolder); }

// ---------------------------------------------------------------- addresses

std::optional<AssetSystem::Address> AssetSystem::Resolve(const std::string& key, std::string& error) const {
    // The catalogue comes first, and an entry found there is final: if its bundle is missing, the
    // content folders are not tried.
    if (const CatalogEntry* entry = catalog.Find(key)) {
        Address address;
        // A data asset is held under its file stem, so its catalogue key and its id lead to the
        // same object. A key "sidearm" for "assets/Pistol.json" gives "Pistol".
        address.key = entry->kind == ContentKind::Asset ? StemOf(entry->file) : key;
        address.kind = entry->kind;
        address.bundle = entry->bundle;
        if (entry->bundle.empty()) {
            address.path = settings.contentFolder / entry->file;
            address.display = entry->file;
            return address;
        }
        const RemoteBundle* bundle = catalog.Bundle(entry->bundle);
        // Content checks read the bundle's own folder here, with a relative source taken from the
        // content folder. URL bundles still need the cache.
        if (settings.bundlesFromSource && bundle && !bundle->IsUrl()) {
            std::filesystem::path source(bundle->source);
            address.path = (source.is_absolute() ? source : settings.contentFolder / source) / entry->file;
            address.display = Display(address.path);
            return address;
        }
        // Resolving does not start a download; the caller gets an error instead.
        if (!bundle || !downloads->IsCached(*bundle)) {
            error = "\"" + key + "\" is in content bundle \"" + entry->bundle + "\", which is not downloaded";
            return std::nullopt;
        }
        address.path = downloads->CachedFile(*bundle, entry->file);
        address.display = entry->bundle + ":" + entry->file;
        return address;
    }
    if (IsPlainName(key)) {
        std::error_code ec;
        // The order decides between equal names: template, then data asset, then scene.
        const auto templateFile = settings.contentFolder / "templates" / (key + ".json");
        if (std::filesystem::is_regular_file(templateFile, ec))
            return Address{key, ContentKind::Template, templateFile, Display(templateFile), {}};
        if (auto it = assetFiles.find(key); it != assetFiles.end())
            return Address{key, ContentKind::Asset, it->second, Display(it->second), {}};
        const auto sceneFile = settings.contentFolder / "scenes" / (key + ".scene.json");
        if (std::filesystem::is_regular_file(sceneFile, ec))
            return Address{key, ContentKind::Scene, sceneFile, Display(sceneFile), {}};
    }
    error = catalog.HasLabel(key) ? "\"" + key + "\" is a label; load it as a group" : "unknown key \"" + key + "\"";
    return std::nullopt;
}

bool AssetSystem::KnowsAddress(const std::string& keyOrLabel) const {
    // A key or label the catalogue knows passes even when its bundle is not downloaded; only other
    // names are resolved to a file.
    if (catalog.Knows(keyOrLabel)) return true;
    std::string error;
    return IsPlainName(keyOrLabel) && Resolve(keyOrLabel, error).has_value();
}

// ---------------------------------------------------------------- data assets

void AssetSystem::IndexAssetFiles() {
    const auto root = settings.contentFolder / "assets";
    std::error_code ec;
    // A content folder without assets/ is allowed and leaves the index empty.
    if (!std::filesystem::is_directory(root, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        const auto& path = it->path();
        if (it->is_regular_file(ec) && path.extension() == ".json" && !path.filename().string().starts_with("."))
            files.push_back(path);
    }
    // Directory order is unspecified, so sorting makes the winner of a duplicate id predictable:
    // of a/Rifle.json and b/Rifle.json, the first is kept and the second is reported.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string id = path.stem().string();
        auto [it, added] = assetFiles.emplace(id, path);
        if (!added)
            startupErrors.emplace_back(Display(path), "", "", "data asset id \"" + id + "\" is also used by " + Display(it->second));
    }
}

std::optional<AssetSystem::Address> AssetSystem::FindAssetAddress(const std::string& id) {
    if (auto it = assetFiles.find(id); it != assetFiles.end())
        return Address{id, ContentKind::Asset, it->second, Display(it->second), {}};
    // A catalogue key of a data asset, or a bundled data asset named by its id.
    for (const CatalogEntry& entry : catalog.Entries()) {
        // The first matching entry decides. If it cannot be resolved, the result is empty and
        // later entries are not tried.
        if (entry.kind != ContentKind::Asset || (entry.key != id && StemOf(entry.file) != id)) continue;
        std::string error;
        return Resolve(entry.key, error);
    }
    return std::nullopt;
}

DataAsset& AssetSystem::LoadAssetChecked(const std::string& id) {
    if (auto it = assets.find(id); it != assets.end()) return *it->second.asset;
    // A failed id throws its stored error again without another read of the file.
    if (auto it = failedAssets.find(id); it != failedAssets.end()) throw it->second;
    auto address = FindAssetAddress(id);
    if (!address) {
        std::string error;
        // Resolve is called for its message, so a catalogued asset in a missing bundle is reported
        // as not downloaded rather than unknown.
        if (catalog.Find(id) && !Resolve(id, error)) throw ContentError("", id, "", error);
        throw ContentError("", id, "", "unknown data asset");
    }
    // The id may have been a catalogue key while the asset is held under its stem. Without this
    // second look the same file would be loaded twice.
    if (auto it = assets.find(address->key); it != assets.end()) return *it->second.asset;
    return LoadAssetFile(address->path, address->display, address->key);
}

DataAsset* AssetSystem::GetAsset(const std::string& id) {
    try {
        return &LoadAssetChecked(id);
    } catch (const ContentError& e) {
        ReportContentError(e);
        return nullptr;
    }
}

bool AssetSystem::IsAssetLoaded(const std::string& id) const { return assets.find(id) != assets.end(); }

std::vector<DataAsset*> AssetSystem::LoadedAssets() const { return assetOrder; }

DataAsset& AssetSystem::LoadAssetFile(const std::filesystem::path& path, const std::string& display, const std::string& id) {
    DataAsset* asset = nullptr;
    try {
        Json root = ReadJsonFile(path, display);
        AssetFileResolver resolver([this](const std::string& other, LoadContext& c) { return AssetForReference(other, c); },
                                   [this](const std::string& key) { return KnowsAddress(key); });
        LoadContext ctx(display, &resolver);
        resolver.ctx = &ctx;
        ctx.PushPath(id);
        if (!root.is_object()) ctx.Fail("expected a data asset {\"$type\": ...}");
        ctx.PushField("$type");
        auto typeIt = root.find("$type");
        if (typeIt == root.end() || !typeIt->is_string()) ctx.Fail("missing: expected a data asset type name");
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) ctx.Fail("unknown type \"" + typeName + "\"");
        if (!type->IsA(TypeOf<DataAsset>())) ctx.Fail("\"" + typeName + "\" is not a data asset type");
        if (!type->CanCreate()) ctx.Fail("\"" + typeName + "\" cannot be created from content");
        ctx.PopField();
        for (auto it = root.begin(); it != root.end(); ++it) {
            // Only "$" keys are judged here: "$type" and "$comment" pass, others fail. The
            // remaining keys go to ReadFields with the whole root.
            if (!it.key().starts_with("$") || it.key() == "$type" || it.key() == "$comment") continue;
            ctx.PushField(it.key());
            ctx.Fail("unknown key for a data asset");
        }
        std::unique_ptr<Object> made = type->Create();
        asset = dynamic_cast<DataAsset*>(made.get());
        if (!asset) ctx.Fail("\"" + typeName + "\" did not create a data asset");
        // Ownership moves to the entry in assets; until the cast has succeeded, made still owns
        // the object.
        made.release();
        asset->id = id;
        asset->sourceFile = display;
        // Known before its fields are read, so assets that refer to each other resolve.
        assets[id] = LoadedAsset{std::unique_ptr<DataAsset>(asset), 0};
        try {
            // The cast to void* yields the start of the complete object, whatever the position of
            // DataAsset among its bases.
            type->ReadFields(dynamic_cast<void*>(asset), root, ctx);
            ctx.RunFixups();
        } catch (const ContentError&) {
            // Erasing the entry destroys the half-read asset, so the raw pointer must not be used
            // after this.
            assets.erase(id);
            throw;
        } catch (const std::exception& e) {
            // Other exceptions are turned into a ContentError, so the outer handler records them
            // in failedAssets too.
            ContentError error = ctx.Error(std::string("cannot read value: ") + e.what());
            assets.erase(id);
            throw error;
        }
    } catch (const ContentError& e) {
        failedAssets.emplace(id, e);
        throw;
    }
    // Added after its fields are read, so assets it loaded come earlier. If A refers to B, the
    // order is B, A, and the destructor disables A first. In a cycle, B can be enabled while A is
    // still being read.
    assetOrder.push_back(asset);
    if (settings.runEnableHooks) {
        std::vector<ContentError> problems;
        // Problems found by the check are reported but do not stop the asset from being enabled.
        asset->CheckContent(problems);
        for (const ContentError& problem : problems) ReportContentError(problem);
        asset->enabled = true;
        asset->OnEnable();
    }
    return *asset;
}

Object* AssetSystem::AssetForReference(const std::string& id, LoadContext& ctx) {
    // Also finds assets whose fields are still being read, which is what ends a cycle of
    // references.
    if (auto it = assets.find(id); it != assets.end()) return it->second.asset.get();
    // An unknown id gives null and leaves the error to the caller. An asset that has an address
    // but does not load fails through ctx, so the error belongs to the file that refers to it.
    if (!FindAssetAddress(id)) return nullptr;
    try {
        return &LoadAssetChecked(id);
    } catch (const ContentError& e) {
        ctx.Fail("data asset \"" + id + "\" cannot be loaded: " + e.what());
    }
}

// ---------------------------------------------------------------- access

AssetSystem& Assets(World& world) {
    // A world without an asset system gets one on the first call, so settings of your own require
    // adding the system before anything calls this.
    if (auto* system = world.GetSystem<AssetSystem>()) return *system;
    log::Warning("the world had no asset system; adding one with default settings");
    return world.AddSystem<AssetSystem>(world);
}

AssetSystem& Assets() { return Assets(World::Current()); }

}  // namespace engine
