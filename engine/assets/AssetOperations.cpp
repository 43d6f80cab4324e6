// Asynchronous loads, instantiations, downloads and cache clears: queued, advanced once per frame.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/AssetSystemInternal.h"
#include "engine/core/World.h"
#include "engine/device/WebClient.h"

#include <algorithm>

namespace engine {

// Ids rise by one and are not reused; `holdings` is keyed by them, and the log names operations by
// them.
std::shared_ptr<detail::AsyncOperationState> AssetSystem::NewState() {
    auto state = std::make_shared<detail::AsyncOperationState>();
    state->id = nextOperationId++;
    return state;
}

// The queue owns the operation. The object sits behind a pointer, so the returned reference
// survives growth of the vector, but not the operation's removal once it finishes.
AssetSystem::Operation& AssetSystem::Enqueue(std::unique_ptr<Operation> operation) {
    operations.push_back(std::move(operation));
    return *operations.back();
}

// Reads nothing yet: the key is resolved and the type checked in Run. A null `expected` accepts
// any type.
std::shared_ptr<detail::AsyncOperationState> AssetSystem::StartLoad(const std::string& key, const TypeInfo* expected) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Load;
    op->state = NewState();
    op->keys = {key};
    op->expected = expected;
    return Enqueue(std::move(op)).state;
}

AsyncOperationHandle<AssetGroup> AssetSystem::LoadAsync(const std::string& keyOrLabel, ItemHandler perItem) {
    return LoadAsync(std::vector<std::string>{keyOrLabel}, std::move(perItem));
}

// Names are flattened to keys, each kept once in first-seen order: "a" plus a label covering "a"
// and "b" loads a, b. The per-item handler therefore runs at most once for a key.
AsyncOperationHandle<AssetGroup> AssetSystem::LoadAsync(const std::vector<std::string>& keysOrLabels, ItemHandler perItem) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Group;
    op->state = NewState();
    op->perItem = std::move(perItem);
    for (const std::string& name : keysOrLabels) {
        // A name the catalogue does not know stands for itself (a folder fallback, or an unknown key).
        std::vector<std::string> keys = catalog.Knows(name) ? catalog.Expand(name) : std::vector<std::string>{name};
        for (std::string& key : keys)
            if (std::find(op->keys.begin(), op->keys.end(), key) == op->keys.end()) op->keys.push_back(std::move(key));
    }
    return AsyncOperationHandle<AssetGroup>(Enqueue(std::move(op)).state);
}

AsyncOperationHandle<SceneObject> AssetSystem::InstantiateAsync(const std::string& templateKey, SceneObject* parent) {
    return InstantiateAsync(templateKey, Placement{parent, {}, {}, nullptr});
}

AsyncOperationHandle<SceneObject> AssetSystem::InstantiateAsync(const std::string& templateKey, const Placement& placement) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Instantiate;
    op->state = NewState();
    op->keys = {templateKey};
    op->placement = placement;
    // The raw parent pointer could go stale while the operation waits. This Ref tells Run whether
    // the parent still exists.
    op->parent = Ref<SceneObject>(placement.parent);
    return AsyncOperationHandle<SceneObject>(Enqueue(std::move(op)).state);
}

// Every field is set before RaiseCompleted, so handlers see the final state. A failure leaves
// progress where it had got to.
void AssetSystem::Complete(detail::AsyncOperationState& state, AsyncStatus status, std::string error) {
    state.status = status;
    state.done = true;
    if (status == AsyncStatus::Succeeded) state.progress = 1.0f;
    state.error = std::move(error);
    if (status == AsyncStatus::Failed) log::Warning("asset operation {} failed: {}", state.id, state.error);
    state.RaiseCompleted();
}

// The order matters: downloads move forward before the operations look at them, so a job that
// finishes in this step can complete its operation in the same frame. Latency is counted in
// unscaled time, so slowing or pausing the game does not hold up loading.
void AssetSystem::BeforeFrame() {
    const float delta = world.GetTime().UnscaledDeltaTime();
    PruneDeadInstances();
    if (settings.webClient && downloads->AnyUrlRunning()) settings.webClient->Poll();
    downloads->Step(settings.downloadBytesPerFrame, settings.webClient, settings.webTimeoutSeconds);
    TickOperations(delta);
    TickScenes(delta);
}

void AssetSystem::TickOperations(float unscaledDelta) {
    // Operations started by a completion handler wait for the next frame.
    const std::size_t count = operations.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Handlers may append to the queue during the loop, but the operation itself does not
        // move. Finished ones are removed after the loop, which keeps the indexes valid.
        Operation& op = *operations[i];
        if (op.finished) continue;
        ++op.frames;
        op.seconds += unscaledDelta;
        op.finished = Run(op);
    }
    std::erase_if(operations, [](const std::unique_ptr<Operation>& op) { return op->finished; });
}

// Returns true when the operation is over, whether it succeeded, failed or was cancelled, and
// false to be run again next frame.
bool AssetSystem::Run(Operation& op) {
    detail::AsyncOperationState& state = *op.state;
    if (state.released) return true;  // cancelled
    // Both the frame and the time latency must have passed. The tiny margin absorbs rounding in
    // the summed frame times.
    const bool waited = op.frames >= settings.latencyFrames && op.seconds + 1e-9 >= settings.latencySeconds;

    if (op.kind == Operation::Kind::Download) {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
        float fileShare = 0.0f;
        bool allFinished = true;
        std::string errors;
        for (const auto& job : op.jobs) {
            done += job->bytesDone;
            total += job->bytesTotal;
            fileShare += job->Progress();
            if (!job->Finished()) allFinished = false;
            else if (job->state == BundleState::Failed) errors += (errors.empty() ? "" : "; ") + job->error;
        }
        state.bytesDone = done;
        state.bytesTotal = total;
        // Bytes are weighted over all jobs: 30 of 120 and 10 of 40 give 40/160 = 0.25. With no
        // total known, the jobs' own shares are averaged, so 1.0 and 0.5 give 0.75.
        state.progress = op.jobs.empty() ? 0.0f
                         : total > 0     ? static_cast<float>(static_cast<double>(done) / static_cast<double>(total))
                                         : fileShare / static_cast<float>(op.jobs.size());
        // A failed job does not end the operation while others run, so the message can name every
        // failure.
        if (!allFinished || !waited) return false;
        if (!op.failure.empty()) Complete(state, AsyncStatus::Failed, op.failure);
        else if (!errors.empty()) Complete(state, AsyncStatus::Failed, errors);
        else Complete(state, AsyncStatus::Succeeded);
        return true;
    }

    if (!waited) {
        // With a latency of four frames the first reports 0.25. The cap leaves 1.0 to Complete,
        // also when the frames are up but the seconds are not.
        state.progress = std::min(0.99f, static_cast<float>(op.frames) / static_cast<float>(settings.latencyFrames));
        return false;
    }
    if (!op.failure.empty()) {
        Complete(state, AsyncStatus::Failed, op.failure);
        return true;
    }

    // Collects each hold as it is taken, so that the catch below can give back whatever was
    // acquired before a throw.
    Holdings held;
    held.state = op.state;
    try {
        switch (op.kind) {
            case Operation::Kind::Load: {
                std::string error;
                auto address = Resolve(op.keys.front(), error);
                if (!address) throw ContentError("", op.keys.front(), "", error);
                Object& loaded = Acquire(*address, held);
                // The type is known only after loading, so a mismatch is thrown with a hold
                // already taken; the catch returns it.
                if (op.expected && !loaded.GetType().IsA(*op.expected))
                    throw ContentError(address->display, "", "", "\"" + op.keys.front() + "\" is a " + loaded.GetType().Name() +
                                                                     ", not a " + op.expected->Name());
                state.results = {{&loaded, loaded.Life()}};
                break;
            }
            case Operation::Kind::Group: {
                // Every key is tried, so one broken entry does not keep the others from their handler.
                std::string errors;
                for (const std::string& key : op.keys) {
                    try {
                        std::string error;
                        auto address = Resolve(key, error);
                        if (!address) throw ContentError("", key, "", error);
                        Object& loaded = Acquire(*address, held);
                        state.results.emplace_back(&loaded, loaded.Life());
                        if (op.perItem) op.perItem(loaded);
                    } catch (const ContentError& e) {
                        errors += (errors.empty() ? "" : "; ") + std::string(e.what());
                    }
                    // Only successes count: three of four keys give 0.75, and four of four stay at
                    // 0.99 until Complete.
                    state.progress = std::min(0.99f, static_cast<float>(state.results.size()) / static_cast<float>(op.keys.size()));
                }
                // One failed key fails the whole group. Handlers have already run for the good
                // items, but their holds are dropped too, so a handler must not rely on its object
                // outliving a failed group.
                if (!errors.empty()) throw ContentError("", "", "", errors);
                break;
            }
            case Operation::Kind::Instantiate: {
                std::string error;
                auto address = Resolve(op.keys.front(), error);
                if (!address) throw ContentError("", op.keys.front(), "", error);
                if (address->kind != ContentKind::Template)
                    throw ContentError(address->display, "", "", "\"" + op.keys.front() + "\" is not an object template");
                // A null placement parent means none was asked for. A set one whose Ref is now
                // empty died during the wait.
                if (op.placement.parent && !op.parent)
                    throw ContentError(address->display, "", "", "the parent to create it under has been destroyed");
                ObjectTemplate& source = AcquireTemplate(*address);
                // Noted before Build, so a build that throws still gives the template back. On
                // success the hold lasts as long as the instance.
                held.templates.push_back(address->display);
                SceneObject& instance = Build(source.Root(), source.File(), op.placement);
                held.instance = Ref<SceneObject>(&instance);
                held.isInstance = true;
                state.results = {{&instance, instance.Life()}};
                break;
            }
            case Operation::Kind::Unload: {
                // The scene is looked up by handle because it may have been unloaded while the
                // operation waited.
                Scene* scene = nullptr;
                for (Scene* s : world.Scenes())
                    if (s->Handle() == op.sceneHandle) scene = s;
                if (!scene) throw ContentError("", "", "", "the scene is no longer loaded");
                world.UnloadScene(*scene);
                break;
            }
            case Operation::Kind::ClearCache: {
                // Every label is tried: idle bundles are cleared even when others are refused, and
                // the failure names just the refused ones.
                std::string refused;
                for (const std::string& label : op.keys)
                    if (const RemoteBundle* bundle = catalog.Bundle(label); bundle && !downloads->Clear(*bundle))
                        refused += (refused.empty() ? "" : ", ") + label;
                if (!refused.empty()) throw ContentError("", "", "", "cannot clear bundles while they download: " + refused);
                break;
            }
            case Operation::Kind::Download: break;
        }
    } catch (const ContentError& e) {
        // Holds and results go before Complete, so a handler for a failed operation finds no
        // objects.
        DropHoldings(held);
        state.results.clear();
        Complete(state, AsyncStatus::Failed, e.what());
        return true;
    }
    // Stored before Complete, so a completion handler that releases its own handle finds the
    // holdings to drop. Unloads and cache clears hold nothing and leave no entry.
    if (!held.templates.empty() || !held.assets.empty() || held.isInstance) holdings[state.id] = std::move(held);
    Complete(state, AsyncStatus::Succeeded);
    return true;
}

}  // namespace engine
