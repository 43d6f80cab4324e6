// Scene loads: read over the latency, activated in request order, Single mode replacing the others.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/AssetSystemInternal.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/reflect/ReportedContentErrors.h"

#include <algorithm>

namespace engine {

// Turns a scene name into a live Scene, either at once through LoadScene or over several frames
// through LoadSceneAsync and TickScenes; both routes end in Activate. An asynchronous request
// waits in sceneLoads and shares a SceneLoadState with the SceneLoadOperation given to the caller,
// so TickScenes reports progress, errors and the scene handle by writing to that state. GetScene
// looks the handle up in the world on each call, and gives null before activation, after the scene
// is gone or once the asset system has ended. Unloads go through the general operation queue
// instead.
Scene* SceneLoadOperation::GetScene() const {
    if (!state || !state->world || state->sceneHandle < 0) return nullptr;
    for (Scene* scene : state->world->Scenes())
        if (scene->Handle() == state->sceneHandle) return scene;
    return nullptr;
}

// A catalogue entry settles the matter: a key listed as another kind is an error, even if scenes/
// holds a file of that name.
std::optional<AssetSystem::Address> AssetSystem::ResolveScene(const std::string& nameOrKey, std::string& error) const {
    if (const CatalogEntry* entry = catalog.Find(nameOrKey)) {
        if (entry->kind != ContentKind::Scene) {
            error = "\"" + nameOrKey + "\" is a " + std::string(ContentKindName(entry->kind)) + ", not a scene";
            return std::nullopt;
        }
        return Resolve(nameOrKey, error);
    }
    // Looks in scenes/ only, whereas Resolve would prefer a template or data asset of the same
    // name. Names with a slash or backslash are refused, so a scene in a subfolder needs a
    // catalogue key.
    if (IsPlainName(nameOrKey)) {
        const auto file = settings.contentFolder / "scenes" / (nameOrKey + ".scene.json");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return Address{nameOrKey, ContentKind::Scene, file, Display(file), {}};
    }
    error = "no scene \"" + nameOrKey + "\"";
    return std::nullopt;
}

// The scene is created empty, then filled and swapped in by the two Commit callbacks. Any
// exception unloads it again and passes on to the caller.
Scene& AssetSystem::Activate(const std::string& sceneName, const Json& root, const std::string& display, LoadSceneMode mode) {
    Scene& scene = world.CreateScene(sceneName);
    ObjectBuilder builder(
        world, display, [this](const std::string& id, LoadContext& ctx) { return AssetForReference(id, ctx); },
        [this](const std::string& key) { return KnowsAddress(key); },
        [this](const std::string& key, LoadContext& ctx) { return TemplateForNesting(key, ctx); });
    try {
        // The new scene is fully read before the old ones go, so a broken file leaves them standing;
        // the old scenes' destroy hooks still run before the new scene's Awake.
        builder.Commit([&] { builder.BuildScene(root, scene); },
                       [&] {
                           if (mode == LoadSceneMode::Single) {
                               // Works on a copy of the list, because UnloadScene changes the set
                               // of loaded scenes during the loop.
                               const std::vector<Scene*> loaded = world.Scenes();
                               for (Scene* other : loaded)
                                   if (!other->IsPersistent() && other != &scene) world.UnloadScene(*other);
                           }
                           world.MarkSceneLoaded(scene);
                           // An additive scene becomes active only when there is no active scene
                           // or the persistent one holds that place.
                           if (mode == LoadSceneMode::Single || !world.ActiveScene() || world.ActiveScene()->IsPersistent())
                               world.SetActiveScene(scene);
                       });
    } catch (...) {
        world.UnloadScene(scene);
        throw;
    }
    return scene;
}

// Ignores the latency and the queue. The file is read before Activate creates a scene, so an
// unknown name or unreadable file throws with the world untouched.
Scene& AssetSystem::LoadScene(const std::string& nameOrKey, LoadSceneMode mode) {
    std::string error;
    auto address = ResolveScene(nameOrKey, error);
    if (!address) throw ContentError("", nameOrKey, "", error);
    const Json root = ReadJsonFile(address->path, address->display);
    return Activate(SceneNameOfFile(address->display), root, address->display, mode);
}

SceneLoadOperation AssetSystem::LoadSceneAsync(const std::string& nameOrKey, LoadSceneMode mode) {
    auto state = std::make_shared<detail::SceneLoadState>();
    state->mode = mode;
    state->world = &world;
    auto load = std::make_unique<SceneLoad>();
    load->state = state;
    std::string error;
    // A name that does not resolve is queued all the same with its message, so the caller learns
    // of it from the operation after the latency, not from an exception here.
    load->address = ResolveScene(nameOrKey, error);
    if (load->address) {
        state->sceneName = SceneNameOfFile(load->address->display);
        state->file = load->address->display;
    } else {
        state->sceneName = nameOrKey;
        load->failure = error;
    }
    sceneLoads.push_back(std::move(load));
    // Drops states that nobody holds any more, so the list does not grow with each load. The
    // destructor walks the rest to clear their world pointer.
    std::erase_if(issuedSceneLoads, [](const auto& weak) { return weak.expired(); });
    issuedSceneLoads.push_back(state);
    return SceneLoadOperation(state);
}

namespace {
void EndSceneLoad(detail::SceneLoadState& state, AsyncStatus status, std::string error) {
    state.status = status;
    state.done = true;
    state.error = std::move(error);
    if (status == AsyncStatus::Succeeded) state.progress = 1.0f;
    else log::Warning("scene load of \"{}\" failed: {}", state.sceneName, state.error);
    // Comes last, so completion callbacks see the final status, error and progress.
    state.RaiseCompleted();
}
}  // namespace

void AssetSystem::TickScenes(float unscaledDelta) {
    // Callbacks run below may request more scenes. The fixed count leaves those for the next tick,
    // and references to a SceneLoad survive growth of the vector because it holds pointers.
    const std::size_t count = sceneLoads.size();
    // Reading: progress climbs to 0.9 over the latency, then the file is read.
    for (std::size_t i = 0; i < count; ++i) {
        SceneLoad& load = *sceneLoads[i];
        if (load.state->done || load.read) continue;
        ++load.frames;
        load.seconds += unscaledDelta;
        // With latencyFrames 3, progress goes 0.3, 0.6, 0.9. The setting is kept at 1 or more, so
        // the division is defined.
        const float fraction = std::min(1.0f, static_cast<float>(load.frames) / static_cast<float>(settings.latencyFrames));
        load.state->progress = 0.9f * fraction;
        // Both limits must be met; progress stays at 0.9 while only the seconds are short. The
        // tiny term absorbs rounding in the summed deltas.
        if (load.frames < settings.latencyFrames || load.seconds + 1e-9 < settings.latencySeconds) continue;
        if (!load.failure.empty()) {
            EndSceneLoad(*load.state, AsyncStatus::Failed, load.failure);
            continue;
        }
        try {
            load.root = ReadJsonFile(load.address->path, load.address->display);
            load.read = true;
            load.state->progress = 0.9f;
        } catch (const ContentError& e) {
            ReportContentError(e);  // the game asked for this scene: without it, it cannot go on
            EndSceneLoad(*load.state, AsyncStatus::Failed, e.what());
        }
    }
    // Activation in request order: a load held back holds the ones behind it.
    for (std::size_t i = 0; i < count; ++i) {
        auto keep = sceneLoads[i]->state;
        SceneLoad& load = *sceneLoads[i];
        // Loads that failed are skipped, so they do not block the ones behind them.
        if (load.state->done) continue;
        if (!load.read || !load.state->allowActivation) break;
        try {
            Scene& scene = Activate(load.state->sceneName, load.root, load.address->display, load.state->mode);
            // Set before the load is ended, so a completion callback can already call GetScene.
            load.state->sceneHandle = scene.Handle();
            load.root = Json();
            EndSceneLoad(*load.state, AsyncStatus::Succeeded, {});
        } catch (const ContentError& e) {
            ReportContentError(e);  // the game asked for this scene: without it, it cannot go on
            EndSceneLoad(*load.state, AsyncStatus::Failed, e.what());
        }
    }
    // Finished loads are removed only here, since erasing inside the loops would shift the
    // indices.
    std::erase_if(sceneLoads, [](const std::unique_ptr<SceneLoad>& load) { return load->state->done; });
}

AsyncOperationHandle<void> AssetSystem::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->state = NewState();
    // When several loaded scenes share the name, the first in the world's order is taken.
    for (Scene* scene : world.Scenes())
        if (!scene->IsPersistent() && scene->Name() == name) {
            op->sceneHandle = scene->Handle();
            break;
        }
    if (op->sceneHandle < 0) op->failure = "no loaded scene \"" + name + "\"";
    return AsyncOperationHandle<void>(Enqueue(std::move(op)).state);
}

AsyncOperationHandle<void> AssetSystem::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->state = NewState();
    // Keeps the handle rather than the reference, as the operation finishes in a later frame, when
    // the scene may already be gone.
    op->sceneHandle = scene.Handle();
    if (scene.IsPersistent()) op->failure = "the persistent scene cannot be unloaded";
    return AsyncOperationHandle<void>(Enqueue(std::move(op)).state);
}

std::vector<std::string> AssetSystem::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (Scene* scene : world.Scenes())
        if (!scene->IsPersistent()) names.push_back(scene->Name());
    return names;
}

}  // namespace engine
