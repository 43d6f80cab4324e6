/*
 * Changes scenes behind a screen transition, one change at a time. Each request passes through
 * Begin, which sets the loading flag, and starts one of three routines: a mission (world plus
 * level scene), a single scene, or scenes given by build index. Each routine covers the screen,
 * loads, waits where needed, reveals the screen and ends in Finish, which frees the loader for the
 * next request. Objects of a loading scene can delay the reveal through the counter
 * _waitingForProcess, which the mission and pair loads reset near their start.
 */
#include "game/flow/SceneLoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/SceneTransition.h"
#include "engine/reflect/ReportedContentErrors.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MissionChecks.h"
#include "game/flow/SlowTimeController.h"
#include "game/flow/WeaponLoadHelper.h"

#include <cmath>
#include <stdexcept>

namespace Dorvane {

namespace {

// A mission that cannot be finished (no level controller, a room without bandits) stops the run here,
// naming what is missing, instead of leaving the player in it.
void ReportUnfinishableMission(engine::World& world, const std::string& key) {
    for (const engine::Scene* scene : world.Scenes()) {
        // Other scenes may be loaded next to the mission, so only the one whose name equals the
        // key is checked.
        if (scene->Name() != key) continue;
        const engine::CatalogEntry* entry = engine::Assets(world).Catalog().Find(key);
        std::vector<engine::ContentError> problems;
        CheckMissionScene(*scene, entry ? entry->file : key, problems);
        for (const engine::ContentError& problem : problems) engine::ReportContentError(problem);
    }
}

}  // namespace

using KorvaKit::SceneLoading::SceneTransition;
using Utilities::SlowTimeController;

SceneLoader* SceneLoader::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.SceneLoader", [] { SceneLoader::Instance = nullptr; }};
}  // namespace

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& t) {
    t.Field("m_ShowMinimumSec", &SceneLoader::m_ShowMinimumSec);
    t.Field("m_ShowLoadingNumber", &SceneLoader::m_ShowLoadingNumber);
    t.Field("m_LoadingText", &SceneLoader::m_LoadingText);
    t.Field("m_WeaponWaitTimeout", &SceneLoader::m_WeaponWaitTimeout);
    t.Field("m_HoldTimeout", &SceneLoader::m_HoldTimeout);
    t.Field("m_BuildScenes", &SceneLoader::m_BuildScenes);
}

void SceneLoader::Awake() {
    // Two loaders would run two scene changes at once; the first one stays.
    if (Instance && Instance != this) {
        engine::log::Warning("SceneLoader on \"{}\": a scene loader already exists; this one is removed", GetObject().Path());
        // The return must follow at once, because this object is gone after the call.
        GetWorld().DestroyImmediate(*this);
        return;
    }
    Instance = this;
    SetLoadingTextActive(false);
}

void SceneLoader::OnDestroy() {
    // A removed duplicate also passes through here and must not clear the pointer to the loader
    // that stays.
    if (Instance == this) Instance = nullptr;
}

// ---- requests ----

bool SceneLoader::Begin(const char* what) {
    if (loading) {
        engine::log::Warning("SceneLoader: {} refused, a scene change is already running", what);
        return false;
    }
    loading = true;
    return true;
}

void SceneLoader::Finish() {
    // Cleared before the event, so a handler of OnLoadFinished can start the next load straight
    // away.
    loading = false;
    OnLoadFinished.Raise();
}

// The result only says whether the load was started; a scene that fails later is reported in the
// log.
bool SceneLoader::LoadLevel(const engine::AssetReference& worldScene, const engine::AssetReference& levelScene) {
    if (!Begin("mission load")) return false;
    StartRoutine(MissionLoad(worldScene, levelScene));
    return true;
}

bool SceneLoader::LoadLevel(const engine::AssetReference& sceneRef) {
    if (!Begin("scene load")) return false;
    StartRoutine(SingleLoad(sceneRef));
    return true;
}

void SceneLoader::LoadLevel(int mainSceneBuildIndex, int subSceneBuildIndex, bool skipTransitOut) {
    // One negative index is allowed and leaves a single load of the other: (-1, 3) loads scene 3.
    // Only two negative ones are an error.
    if (mainSceneBuildIndex < 0 && subSceneBuildIndex < 0) throw std::invalid_argument(kBothInvalidMessage);
    if (mainSceneBuildIndex < 0 || subSceneBuildIndex < 0)
        LoadLevelAsync(mainSceneBuildIndex >= 0 ? mainSceneBuildIndex : subSceneBuildIndex, skipTransitOut);
    else
        LoadLevelAsync(mainSceneBuildIndex, subSceneBuildIndex, skipTransitOut);
}

SceneLoader::LoadTask SceneLoader::LoadLevelAsync(int buildIndex, bool skipTransitOut) {
    // The -1 stands for "no second scene" and makes BuildIndexLoad take its single-scene path.
    return LoadLevelAsync(buildIndex, -1, skipTransitOut);
}

SceneLoader::LoadTask SceneLoader::LoadLevelAsync(int mainSceneBuildIndex, int subSceneBuildIndex, bool skipTransitOut) {
    // The flag is shared between the routine and the returned task. A refused request gets a flag
    // that is already true, so code waiting on the task does not hang.
    auto done = std::make_shared<bool>(false);
    if (!Begin("build-index load")) {
        *done = true;
        return LoadTask(done);
    }
    StartRoutine(BuildIndexLoad(mainSceneBuildIndex, subSceneBuildIndex, skipTransitOut, done));
    return LoadTask(done);
}

// ---- routines ----

engine::Routine SceneLoader::Cover() {
    // With no transition in place the routine ends at once and the load goes on uncovered.
    if (SceneTransition* transition = SceneTransition::Instance) co_await transition->TransitOutRoutine();
}

engine::Routine SceneLoader::Reveal() {
    if (SceneTransition* transition = SceneTransition::Instance) co_await transition->TransitInRoutine();
}

// The routine hands back no value, so success is reported through ok, which is false until the
// load has succeeded. The key is taken by value because a coroutine can run on after its caller's
// string is gone.
engine::Routine SceneLoader::LoadScene(std::string key, bool additive, std::shared_ptr<bool> ok) {
    *ok = false;
    engine::SceneLoadOperation op =
        engine::Assets(GetWorld()).LoadSceneAsync(key, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    co_await op;
    if (op.Status() != engine::AsyncStatus::Succeeded) {
        engine::log::Error("SceneLoader: scene \"{}\" did not load: {}", key, op.Error());
        co_return;
    }
    *ok = true;
    OnSceneLoaded.Raise(op.SceneName());
}

engine::Routine SceneLoader::MissionLoad(engine::AssetReference worldScene, engine::AssetReference levelScene) {
    co_await Cover();
    // Runs after the cover has finished, because KillAll makes no exceptions and could cut short a
    // tween the cover uses.
    engine::Tweens::KillAll();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    SlowTimeController::ResetActive();
    // Holds left from an earlier load are dropped before the new scenes load, so those the new
    // scenes open are counted from zero.
    _waitingForProcess = 0;

    engine::Time& time = GetWorld().GetTime();
    if (WeaponLoadHelper* weapons = WeaponLoadHelper::Instance) {
        weapons->StartWeaponPreload();
        // The limit runs on unscaled time, so a slowed or stopped game clock cannot stretch it.
        // The wait ends when every weapon is in memory, when the preload has finished or when the
        // time is up, and the mission goes on in each case.
        const double giveUpAt = time.UnscaledTime() + m_WeaponWaitTimeout;
        while (!weapons->AllWeaponsLoadedToMemory && !weapons->IsPreloadFinished() && time.UnscaledTime() < giveUpAt)
            co_await engine::NextFrame();
        if (weapons->Status() == WeaponLoadHelper::PreloadStatus::Failed)
            engine::log::Warning("SceneLoader: a weapon of the mission could not load; the mission goes on without it");
        else if (!weapons->AllWeaponsLoadedToMemory)
            engine::log::Warning("SceneLoader: the mission goes on without every weapon in memory");
    }

    auto ok = std::make_shared<bool>(false);
    bool shown = false;
    if (!levelScene.IsSet()) {
        engine::log::Error("SceneLoader: the level has no mission scene");
    } else {
        bool worldLoaded = true;
        if (worldScene.IsSet()) {
            co_await LoadScene(worldScene.key, false, ok);
            // Copied out because the second LoadScene resets the shared flag.
            worldLoaded = *ok;
        }
        if (worldLoaded) {
            // With a world scene the level is added to it; without one the level is loaded as the
            // single scene. If the world failed, the level is not tried at all.
            co_await LoadScene(levelScene.key, worldScene.IsSet(), ok);
            shown = *ok;
            if (shown) ReportUnfinishableMission(GetWorld(), levelScene.key);
        }
    }

    if (shown) {
        // Two frames let the new scene's objects open their holds before the counter is first
        // tested; otherwise a zero could end the wait too early.
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        const double giveUpAt = time.UnscaledTime() + m_HoldTimeout;
        while (_waitingForProcess > 0 && time.UnscaledTime() < giveUpAt) co_await engine::NextFrame();
        if (_waitingForProcess > 0) {
            engine::log::Warning("SceneLoader: {} hold(s) still open after {} s; the mission is shown", _waitingForProcess,
                                 m_HoldTimeout);
            _waitingForProcess = 0;
        }
    } else {
        // The mission cannot be shown: back to the menu rather than a covered screen.
        LevelManager* levels = LevelManager::Instance;
        // A failure after the world scene had loaded also ends here, and the non-additive menu
        // load then replaces that world.
        if (levels && levels->MainMenuScene.IsSet()) {
            engine::log::Warning("SceneLoader: returning to the main menu");
            co_await LoadScene(levels->MainMenuScene.key, false, ok);
        }
    }
    // Reached on success and failure alike, so the screen is uncovered and the loader freed either
    // way.
    co_await Reveal();
    Finish();
}

engine::Routine SceneLoader::SingleLoad(engine::AssetReference sceneRef) {
    // Tweens are killed before the cover here, unlike in MissionLoad, so the cover itself is not
    // affected.
    engine::Tweens::KillAll();
    SlowTimeController::ResetActive();
    co_await Cover();
    auto ok = std::make_shared<bool>(false);
    if (sceneRef.IsSet()) co_await LoadScene(sceneRef.key, false, ok);
    else engine::log::Error("SceneLoader: no scene to load");
    co_await Reveal();
    // Whatever time scale the previous scene left behind ends here, after the reveal.
    GetWorld().GetTime().SetTimeScale(1.0f);
    Finish();
}

engine::Routine SceneLoader::BuildIndexLoad(int mainIndex, int subIndex, bool skipTransitOut, std::shared_ptr<bool> done) {
    engine::Time& time = GetWorld().GetTime();
    // Picks the path for the whole routine: with two valid indices both scenes load together,
    // otherwise only the main one does.
    const bool pair = mainIndex >= 0 && subIndex >= 0;
    // A single load counts from unscaled time, the pair load from scaled time.
    _startingTime = static_cast<float>(pair ? time.TimeSinceStart() : time.UnscaledTime());
    if (pair) _waitingForProcess = 0;
    if (!skipTransitOut && SceneTransition::Instance) co_await SceneTransition::Instance->TransitOut();
    engine::Tweens::KillAll();
    SetLoadingTextActive(m_ShowLoadingNumber);

    engine::AssetSystem& assets = engine::Assets(GetWorld());
    engine::SceneLoadOperation main = assets.LoadSceneAsync(BuildSceneName(mainIndex), engine::LoadSceneMode::Single);
    engine::SceneLoadOperation sub;
    if (pair) {
        // The first scene is held back only until the second has been requested. The second stays
        // inactive until the first is done and the minimum display time has passed.
        main.SetAllowSceneActivation(false);
        sub = assets.LoadSceneAsync(BuildSceneName(subIndex), engine::LoadSceneMode::Additive);
        sub.SetAllowSceneActivation(false);
        UpdateProgressText(main.Progress(), sub.Progress());
        main.SetAllowSceneActivation(true);
    }
    // A single load passes its own progress twice, so the average is unchanged: 0.6 and 0.6 show
    // 60%, as do 0.8 and 0.4 for a pair.
    auto progress = [&] { UpdateProgressText(main.Progress(), pair ? sub.Progress() : main.Progress()); };
    while (!main.IsDone()) {
        co_await engine::RealSeconds(0.1f);
        progress();
    }
    // Must read the same clock as _startingTime, or the difference means nothing.
    const double elapsed = (pair ? time.TimeSinceStart() : time.UnscaledTime()) - _startingTime;
    if (elapsed < m_ShowMinimumSec) {
        // Rounds the rest up to whole milliseconds so the minimum is not undercut: with 2 s
        // required and 1.2504 s elapsed, 0.7496 s becomes 0.75 s.
        const double wait = std::ceil((m_ShowMinimumSec - elapsed) * 1000.0) / 1000.0;
        if (pair) co_await engine::Seconds(static_cast<float>(wait));
        else co_await engine::RealSeconds(static_cast<float>(wait));
    }
    if (pair) {
        // Only now can the second scene's objects come to life and open holds. The wait after it
        // has no time limit, so each hold must be released before the screen is revealed.
        sub.SetAllowSceneActivation(true);
        while (!sub.IsDone()) {
            co_await engine::RealSeconds(0.1f);
            progress();
        }
        while (_waitingForProcess > 0) co_await engine::RealSeconds(0.1f);
    }
    // A failed scene is only logged; the routine still goes on to the reveal and to Finish.
    if (main.Status() == engine::AsyncStatus::Succeeded) OnSceneLoaded.Raise(main.SceneName());
    else engine::log::Error("SceneLoader: scene \"{}\" did not load: {}", main.SceneName(), main.Error());
    if (pair && sub.Status() == engine::AsyncStatus::Succeeded) OnSceneLoaded.Raise(sub.SceneName());
    SetLoadingTextActive(false);
    if (SceneTransition::Instance) co_await SceneTransition::Instance->TransitIn();
    *done = true;
    // The task's flag is already true at this point, so a handler of OnLoadFinished sees the task
    // as done.
    Finish();
}

// ---- progress text ----

std::string SceneLoader::FormatProgressText(float progress) {
    // Exact halves go to the even number: 0.125 gives 12.5 and shows 12%, while 0.375 gives 37.5
    // and shows 38%.
    const long percent = std::lrint(static_cast<double>(progress) * 100.0);  // the default rounding: half to even
    return "Loading... <size=-10>" + std::to_string(percent) + "%</size>";
}

void SceneLoader::UpdateProgressText(float mainProgress, float subProgress) {
    // The loading text is optional; without one the progress is simply not shown.
    if (engine::Text* text = m_LoadingText.Get()) text->SetText(FormatProgressText((mainProgress + subProgress) * 0.5f));
}

void SceneLoader::SetLoadingTextActive(bool active) {
    if (engine::Text* text = m_LoadingText.Get()) text->GetObject().SetActive(active);
}

std::string SceneLoader::BuildSceneName(int index) const {
    if (index >= 0 && index < static_cast<int>(m_BuildScenes.size())) return m_BuildScenes[static_cast<std::size_t>(index)];
    // An index outside m_BuildScenes gives a name that contains the number, so an error that
    // quotes the scene name shows which index was asked for.
    return "<build index " + std::to_string(index) + ">";
}

}  // namespace Dorvane
