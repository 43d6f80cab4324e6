#pragma once
// The game's scene loader: every change of scene after start-up goes through it, behind the radial
// transition. A mission is a world scene (the environment) with its mission scene loaded on top; the
// main menu is one scene. Each change stops every tween and ends slow motion; a mission load has its
// weapons preloaded before the scenes arrive and keeps the transition closed while components of the
// new scene hold the hold count (IncrementProcessCount / DecreaseProcessCount).
//
// One load runs at a time: a request made while one runs is refused with a warning. A scene that fails
// to load, a level without a mission scene, weapons that never load and a hold that is never released
// do not leave the screen covered: the loader logs it, falls back to the main menu where the mission
// cannot be shown, and always reveals.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Dorvane {

class SceneLoader : public engine::Component {
    DORVANE_OBJECT(SceneLoader, engine::Component)

public:
    static constexpr const char* kBothInvalidMessage = "Both Scenes build index is invalid";

    static SceneLoader* Instance;

    float m_ShowMinimumSec = 1.0f;
    bool m_ShowLoadingNumber = false;
    engine::Ref<engine::Text> m_LoadingText;
    // Unscaled seconds a mission load waits for its weapons, and for the hold count, before it goes on.
    float m_WeaponWaitTimeout = 10.0f;
    float m_HoldTimeout = 15.0f;
    // The scenes of the build list, by build index (the build-index loads address them).
    std::vector<std::string> m_BuildScenes;

    // Done once the load it belongs to has revealed the new scene.
    class LoadTask {
    public:
        LoadTask() = default;
        explicit LoadTask(std::shared_ptr<bool> flag) : done(std::move(flag)) {}
        bool IsDone() const { return !done || *done; }

    private:
        std::shared_ptr<bool> done;
    };

    // Mission load: the world scene alone (when set) with the level scene additively. False when refused.
    bool LoadLevel(const engine::AssetReference& worldScene, const engine::AssetReference& levelScene);
    // Single-scene load (the main menu). False when refused.
    bool LoadLevel(const engine::AssetReference& sceneRef);
    // Build-index loads; throws std::invalid_argument when both indices are negative.
    void LoadLevel(int mainSceneBuildIndex, int subSceneBuildIndex, bool skipTransitOut);
    LoadTask LoadLevelAsync(int buildIndex, bool skipTransitOut);
    LoadTask LoadLevelAsync(int mainSceneBuildIndex, int subSceneBuildIndex, bool skipTransitOut);

    void IncrementProcessCount() { ++_waitingForProcess; }
    void DecreaseProcessCount() {
        if (_waitingForProcess > 0) --_waitingForProcess;
    }
    int ProcessCount() const { return _waitingForProcess; }
    bool IsLoading() const { return loading; }

    void UpdateProgressText(float mainProgress, float subProgress);
    // "Loading... <size=-10>N%</size>", N = progress x 100 rounded half to even.
    static std::string FormatProgressText(float progress);

    // Raised as each scene of a load has finished loading (name), and when a load has revealed.
    engine::Event<SceneLoader, const std::string&> OnSceneLoaded;
    engine::Event<SceneLoader> OnLoadFinished;

    static void Reflect(engine::TypeBuilder<SceneLoader>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine MissionLoad(engine::AssetReference worldScene, engine::AssetReference levelScene);
    engine::Routine SingleLoad(engine::AssetReference sceneRef);
    engine::Routine BuildIndexLoad(int mainIndex, int subIndex, bool skipTransitOut, std::shared_ptr<bool> done);
    // Loads a scene and reports whether it arrived.
    engine::Routine LoadScene(std::string key, bool additive, std::shared_ptr<bool> ok);
    engine::Routine Cover();
    engine::Routine Reveal();
    bool Begin(const char* what);
    void Finish();
    std::string BuildSceneName(int index) const;
    void SetLoadingTextActive(bool active);

    float _startingTime = 0.0f;
    int _waitingForProcess = 0;
    bool loading = false;
};

}  // namespace Dorvane
