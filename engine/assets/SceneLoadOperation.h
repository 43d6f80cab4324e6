#pragma once
// A scene load in progress. Like phone engines: Progress() climbs to 0.9 while the file loads and stays
// there while activation is held back (SetAllowSceneActivation(false)); the scene is placed into the
// world, Awake runs and Progress() reads 1 once activation is allowed. Cheap to copy; a routine can wait
// on it (`co_await op`).
#include "engine/assets/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;
class World;

enum class LoadSceneMode { Single, Additive };

namespace detail {
struct SceneLoadState {
    std::string sceneName;
    std::string file;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncStatus status = AsyncStatus::None;
    bool done = false;
    bool allowActivation = true;
    float progress = 0.0f;
    std::string error;
    World* world = nullptr;
    int sceneHandle = -1;
    Event<SceneLoadState> completed;

    void RaiseCompleted() {
        completed.Raise();
        completed.Clear();
    }
};
}  // namespace detail

class SceneLoadOperation {
public:
    using Handler = std::function<void(const SceneLoadOperation&)>;

    SceneLoadOperation() = default;
    explicit SceneLoadOperation(std::shared_ptr<detail::SceneLoadState> shared) : state(std::move(shared)) {}

    bool IsValid() const { return static_cast<bool>(state); }
    bool IsDone() const { return !state || state->done; }
    AsyncStatus Status() const { return state ? state->status : AsyncStatus::Failed; }
    float Progress() const { return state ? state->progress : 1.0f; }
    const std::string& Error() const {
        static const std::string kEmptyHandle = "empty scene load handle";
        return state ? state->error : kEmptyHandle;
    }
    const std::string& SceneName() const {
        static const std::string kNone;
        return state ? state->sceneName : kNone;
    }
    LoadSceneMode Mode() const { return state ? state->mode : LoadSceneMode::Single; }

    bool AllowSceneActivation() const { return state && state->allowActivation; }
    // Held activation: the scene is read but not placed until this is set again. A held load also holds
    // every scene load requested after it, as scenes activate in request order.
    void SetAllowSceneActivation(bool allow) const {
        if (state) state->allowActivation = allow;
    }

    // The loaded scene once activated, while it stays loaded.
    Scene* GetScene() const;

    [[nodiscard]] Subscription OnCompleted(Handler handler) const {
        if (!state) return {};
        if (state->done) {
            handler(*this);
            return {};
        }
        std::weak_ptr<detail::SceneLoadState> weak = state;
        return state->completed.Subscribe([weak, handler = std::move(handler)] {
            if (auto s = weak.lock()) handler(SceneLoadOperation(s));
        });
    }
    void OnCompletedWhile(const LifeWatch& owner, Handler handler) const {
        if (!state) return;
        if (state->done) {
            if (owner.Alive()) handler(*this);
            return;
        }
        std::weak_ptr<detail::SceneLoadState> weak = state;
        state->completed.SubscribeWhile(owner, [weak, handler = std::move(handler)] {
            if (auto s = weak.lock()) handler(SceneLoadOperation(s));
        });
    }

    friend bool operator==(const SceneLoadOperation& a, const SceneLoadOperation& b) { return a.state == b.state; }

private:
    std::shared_ptr<detail::SceneLoadState> state;
};

}  // namespace engine
