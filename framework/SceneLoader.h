#pragma once
// The framework's own scene loader: replaces the open scenes with one scene behind the radial transition.
// The load runs while the screen is being covered; the new scene is held back until the screen is
// covered, then activated, and revealed once the load reports completion. Each load returns a task that a
// routine can `co_await`; it ends as soon as the scene is allowed to activate, usually before it is active.
//
// Scenes are named as the asset system names them. A build index is the position of a scene among the
// content catalogue's scene entries.
#include "engine/assets/SceneLoadOperation.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace KorvaKit::SceneLoading {

// Done once the load it stands for has been allowed to activate (or could not start).
class SceneLoadTask {
public:
    SceneLoadTask() = default;
    explicit SceneLoadTask(std::shared_ptr<const bool> done) : state(std::move(done)) {}
    bool IsDone() const { return !state || *state; }

private:
    std::shared_ptr<const bool> state;
};

class SceneLoader : public engine::Component {
    DORVANE_OBJECT_NAMED(SceneLoader, engine::Component, "KorvaKit.SceneLoader")

public:
    // The loader created last; cleared when it is destroyed.
    static SceneLoader* Instance;

    // Loads the scene at that build index in place of the open scenes. Running tweens keep running.
    // An index without a scene logs an error and returns a finished task.
    SceneLoadTask LoadSceneAsync(int buildIndex);
    // Stops every tween first, then loads the named scene in place of the open scenes.
    SceneLoadTask LoadSceneAsync(const std::string& sceneName);
    // Wraps the transition around a load that has been started.
    SceneLoadTask LoadScene(engine::SceneLoadOperation asyncOperation);
    // The active scene again, by name (so running tweens stop).
    SceneLoadTask ReloadCurrentScene();
    // Stops every running tween without completing it.
    static void CleanUp();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace KorvaKit::SceneLoading

namespace KorvaKit::SceneSerialization {

// A scene picked in the editor, kept as its build index.
struct SerializedSceneAsset {
    int m_BuildIndex = -1;
    bool _addedToBuildList = false;  // kept for the editor

    int BuildIndex() const { return m_BuildIndex; }

    static void Reflect(engine::TypeBuilder<SerializedSceneAsset>& t) {
        t.Field("m_BuildIndex", &SerializedSceneAsset::m_BuildIndex);
        t.Field("_addedToBuildList", &SerializedSceneAsset::_addedToBuildList);
    }
};

}  // namespace KorvaKit::SceneSerialization
