#pragma once
// AssetSystem: the one way content gets into a running world (one system per world).
//
//   auto& assets = world.AddSystem<engine::AssetSystem>(world, settings);   // or engine::Assets()
//   auto* level = assets.Get<LevelManager>("LevelManager");                // data asset by id
//   auto op = assets.LoadSceneAsync("MainMenu");                            // co_await op in a routine
//   auto weapon = assets.LoadAsync<engine::ObjectTemplate>("Weapon_Pistol"); // ... assets.Release(weapon)
//
// Keys are the catalogue's addressable keys (content/catalog.json); a name that is not in the
// catalogue falls back to templates/NAME.json, a data asset of that id, or scenes/NAME.scene.json.
// Asynchronous operations complete on the main thread at the start of a later frame (BeforeFrame),
// after the configured latency, and never throw: failures end the operation as Failed with a message.
// The synchronous calls either log the error and return nullptr, or (the *Checked forms, LoadScene)
// throw the ContentError for tests and tools.
#include "engine/assets/AssetSettings.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/BundleDownloads.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneLoadOperation.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class LoadContext;
class Scene;
class SceneObject;
class World;

// Where an instance goes: under `parent` (or at the root of `scene`, default the active scene), at the
// template's stored local pose unless a world position or rotation is given.
struct Placement {
    SceneObject* parent = nullptr;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    Scene* scene = nullptr;
};

class AssetSystem final : public WorldSystem {
public:
    using ItemHandler = std::function<void(Object& loaded)>;

    explicit AssetSystem(World& owner, AssetSettings options = {});
    ~AssetSystem() override;
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    World& GetWorld() const { return world; }
    const AssetSettings& Settings() const { return settings; }
    const ContentCatalog& Catalog() const { return catalog; }
    // Errors met reading the catalogue and indexing the data assets (also logged).
    const std::vector<ContentError>& StartupErrors() const { return startupErrors; }
    void SetLatency(int frames, double seconds = 0.0);

    // ---- data assets: loaded on first use, enabled once, kept until this system ends ----
    template <typename T>
    T* Get(const std::string& id) {
        static_assert(std::is_base_of_v<DataAsset, T>, "Get loads data assets");
        DataAsset* asset = GetAsset(id);
        if (!asset) return nullptr;
        T* typed = dynamic_cast<T*>(asset);
        if (!typed) log::Error("data asset \"{}\" is a {}, not a {}", id, asset->GetType().Name(), TypeOf<T>().Name());
        return typed;
    }
    DataAsset* GetAsset(const std::string& id);    // logs and returns nullptr on failure
    DataAsset& LoadAssetChecked(const std::string& id);  // throws ContentError
    bool IsAssetLoaded(const std::string& id) const;
    std::vector<DataAsset*> LoadedAssets() const;  // in load order

    // ---- instantiation (synchronous) ----
    SceneObject* Instantiate(const std::string& templateKey, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const std::string& templateKey, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject* Instantiate(const ObjectTemplate& source, const Placement& placement = {});
    // Clones a live object tree through the field registry: references inside the tree point at the
    // clone's own objects, references outside it stay. Without a parent or pose the clone keeps the
    // original's world pose.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject& InstantiateChecked(const std::string& templateKey, const Placement& placement = {});
    SceneObject& InstantiateChecked(const ObjectTemplate& source, const Placement& placement = {});
    SceneObject& InstantiateChecked(const SceneObject& original, const Placement& placement = {});

    // ---- asynchronous loads with reference counts ----
    // T: ObjectTemplate or a DataAsset type. The handle holds the asset until Release(handle).
    template <typename T>
    AsyncOperationHandle<T> LoadAsync(const std::string& key) {
        static_assert(std::is_same_v<T, ObjectTemplate> || std::is_base_of_v<DataAsset, T>,
                      "LoadAsync loads object templates and data assets");
        return AsyncOperationHandle<T>(StartLoad(key, &TypeOf<T>()));
    }
    // Every key of a label (or of several keys and labels, merged); `perItem` runs as each one loads.
    // Every key is tried; when any fails the operation fails and holds nothing (data assets that did
    // load stay loaded, as data assets do).
    AsyncOperationHandle<AssetGroup> LoadAsync(const std::string& keyOrLabel, ItemHandler perItem = {});
    AsyncOperationHandle<AssetGroup> LoadAsync(const std::vector<std::string>& keysOrLabels, ItemHandler perItem = {});
    // Loads the template and creates an instance, by default under `parent` at the stored local pose.
    AsyncOperationHandle<SceneObject> InstantiateAsync(const std::string& templateKey, SceneObject* parent = nullptr);
    AsyncOperationHandle<SceneObject> InstantiateAsync(const std::string& templateKey, const Placement& placement);
    // Gives back what the handle holds (an instance handle destroys its instance). Refused with a
    // warning when the handle was already released. Releasing a running operation cancels it.
    bool Release(const AsyncOperationHandleBase& handle);
    // Destroys an instance made by InstantiateAsync and releases its template. Refused with a warning
    // for other objects and for an instance already released.
    bool ReleaseInstance(SceneObject* instance);
    // Holders of a loaded template or data asset (0: not held).
    int ReferenceCount(const std::string& key) const;
    // Whether a template is held in memory by a handle. (Templates instantiated by key without a
    // handle are kept parsed apart from these, so a spawn does not read its file again.)
    bool IsTemplateLoaded(const std::string& key) const;
    std::size_t PendingOperationCount() const { return operations.size() + sceneLoads.size(); }

    // ---- scenes ----
    SceneLoadOperation LoadSceneAsync(const std::string& nameOrKey, LoadSceneMode mode = LoadSceneMode::Single);
    // At once (tests and tools); throws ContentError and leaves the world as it was.
    Scene& LoadScene(const std::string& nameOrKey, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationHandle<void> UnloadSceneAsync(const std::string& name);
    AsyncOperationHandle<void> UnloadSceneAsync(Scene& scene);
    // Loaded scenes in load order, without the persistent one.
    std::vector<std::string> LoadedSceneNames() const;

    // ---- remote bundles ----
    // Downloads what the key or label needs (nothing when it ships with the game or is cached).
    AsyncOperationHandle<void> DownloadDependenciesAsync(const std::string& keyOrLabel);
    // Deletes the cached bundles of these keys or labels. Loaded assets stay loaded.
    AsyncOperationHandle<void> ClearCache(const std::vector<std::string>& keysOrLabels);
    BundleState GetBundleState(const std::string& label) const;
    bool IsCached(const std::string& keyOrLabel) const;
    std::uint64_t DownloadSize(const std::string& keyOrLabel) const;
    const std::vector<RemoteBundle>& Bundles() const { return catalog.Bundles(); }

    // ---- content checks ----
    // Reads a scene or template file into a scratch scene and destroys it again before any hook runs.
    // `inspect` sees the scratch scene, with its file's display name, before it is destroyed.
    void CheckSceneFile(const std::filesystem::path& path,
                        const std::function<void(const Scene& scene, const std::string& file)>& inspect = {});
    void CheckTemplateFile(const std::filesystem::path& path);
    void CheckAssetFile(const std::filesystem::path& path);
    // Data asset files under assets/, by id.
    const std::map<std::string, std::filesystem::path>& AssetFiles() const { return assetFiles; }

    // WorldSystem
    void BeforeFrame() override;

private:
    struct Address {
        std::string key;  // the name it is held under
        ContentKind kind = ContentKind::Template;
        std::filesystem::path path;
        std::string display;
        std::string bundle;
    };
    struct HeldTemplate {
        std::unique_ptr<ObjectTemplate> asset;
        int holders = 0;
    };
    struct LoadedAsset {
        std::unique_ptr<DataAsset> asset;
        int holders = 0;
    };
    struct Holdings {
        std::vector<std::string> templates;
        std::vector<std::string> assets;
        Ref<SceneObject> instance;
        bool isInstance = false;
        std::weak_ptr<detail::AsyncOperationState> state;
    };
    struct Operation;
    struct SceneLoad;

    // addresses
    std::optional<Address> Resolve(const std::string& keyOrName, std::string& error) const;
    bool KnowsAddress(const std::string& keyOrLabel) const;
    std::string Display(const std::filesystem::path& path) const;

    // data assets
    void IndexAssetFiles();
    DataAsset& LoadAssetFile(const std::filesystem::path& path, const std::string& display, const std::string& id);
    Object* AssetForReference(const std::string& id, LoadContext& ctx);
    std::optional<Address> FindAssetAddress(const std::string& id);

    // templates and instances
    std::unique_ptr<ObjectTemplate> ReadTemplate(const Address& address) const;
    ObjectTemplate& AcquireTemplate(const Address& address);
    void DropTemplate(const std::string& key);
    Object& Acquire(const Address& address, Holdings& holdings);
    void DropHoldings(Holdings& holdings);
    SceneObject& Build(const Json& root, const std::string& file, const Placement& placement);
    const ObjectTemplate& ParsedTemplate(const Address& address);
    // A template named inside another file (a template child naming a template).
    const ObjectTemplate* TemplateForNesting(const std::string& key, LoadContext& ctx);
    void PruneDeadInstances();

    // operations
    std::shared_ptr<detail::AsyncOperationState> NewState();
    std::shared_ptr<detail::AsyncOperationState> StartLoad(const std::string& key, const TypeInfo* expected);
    Operation& Enqueue(std::unique_ptr<Operation> operation);
    void TickOperations(float unscaledDelta);
    bool Run(Operation& operation);  // true once finished
    void Complete(detail::AsyncOperationState& state, AsyncStatus status, std::string error = {});

    // scenes
    std::optional<Address> ResolveScene(const std::string& nameOrKey, std::string& error) const;
    Scene& Activate(const std::string& sceneName, const Json& root, const std::string& display, LoadSceneMode mode);
    void TickScenes(float unscaledDelta);

    // bundles
    std::vector<const RemoteBundle*> BundlesFor(const std::string& keyOrLabel) const;

    World& world;
    AssetSettings settings;
    ContentCatalog catalog;
    std::vector<ContentError> startupErrors;
    std::unique_ptr<BundleDownloads> downloads;

    std::map<std::string, std::filesystem::path> assetFiles;
    std::map<std::string, LoadedAsset> assets;
    std::vector<DataAsset*> assetOrder;
    std::map<std::string, ContentError> failedAssets;

    std::map<std::string, HeldTemplate> templates;
    struct ParsedFile {
        std::unique_ptr<ObjectTemplate> asset;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::map<std::string, ParsedFile> parsedTemplates;  // by display path; re-read when the file changes
    std::map<std::uint64_t, Holdings> holdings;  // by operation id, for handles that hold something
    std::vector<std::unique_ptr<Operation>> operations;
    std::vector<std::unique_ptr<SceneLoad>> sceneLoads;
    std::vector<std::weak_ptr<detail::SceneLoadState>> issuedSceneLoads;  // told when this system ends
    std::uint64_t nextOperationId = 1;
};

// The current world's asset system, added with default settings when the world has none.
AssetSystem& Assets();
AssetSystem& Assets(World& world);

}  // namespace engine
