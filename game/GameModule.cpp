/*
 * Joins the game to the engine: it registers the reflected types, prepares services before the
 * first scene, and can drive one mission run from start-up back to the menu. Install copies the
 * run options, then AfterFrame advances a Phase as scene loads finish and transitions settle.
 * Listeners hooked onto the scene loader, the transition and the analytics hub fill the lists that
 * WriteReport turns into JSON. Finished and ExitCode read the same phase, and a non-empty failure
 * text makes the exit code 1 even when the run reached its last phase.
 */
#include "game/GameModule.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/KorvaAnalytics.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/RegisterFrameworkUiTypes.h"
#include "framework/SceneTransition.h"
#include "game/characters/RegisterCharacterTypes.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/flow/RegisterMissionTypes.h"
#include "game/flow/SceneLoader.h"
#include "game/player/PlayerInputListener.h"
#include "game/flow/setpieces/RegisterSetPieceTypes.h"
#include "game/flow/carchase/RegisterCarChaseTypes.h"
#include "game/flow/props/RegisterPropTypes.h"
#include "game/player/RegisterPlayerTypes.h"
#include "game/player/views/RegisterViewTypes.h"
#include "game/player/kit/Bootstraper.h"
#include "game/progression/RegisterProgressionTypes.h"
#include "game/scripted/KillAllScript.h"
#include "game/services/AnalyticsController.h"
#include "game/services/RegisterServicesTypes.h"
#include "game/services/SettingsUI.h"
#include "game/services/debug/RegisterDebugTypes.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/RegisterUiTypes.h"
#include "game/ui/hud/MissionStartUI.h"
#include "game/ui/hud/RegisterHudTypes.h"
#include "game/ui/armory/RegisterArmoryTypes.h"
#include "game/ui/characters/RegisterCharactersScreenTypes.h"
#include "game/ui/menu/RegisterMenuTypes.h"
#include "game/ui/missionend/RegisterMissionEndTypes.h"
#include "game/ui/offers/RegisterOffersTypes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Dorvane {

// DorvaneModule::RegisterTypes comes here, so a new group of game types is made known to the
// engine by adding its call to this list.
void RegisterGameTypes() {
    KorvaKit::RegisterFrameworkTypes();
    KorvaKit::RegisterFrameworkUiTypes();
    engine::TypeOf<KorvaKit::SceneLoading::SceneTransition>();
    RegisterProgressionTypes();
    RegisterServicesTypes();
    RegisterFlowTypes();
    RegisterMissionTypes();
    Characters::RegisterCharacterTypes();
    RegisterPlayerTypes();
    RegisterGameUiTypes();
    RegisterMenuTypes();
    RegisterOffersTypes();
    RegisterHudTypes();
    RegisterViewTypes();
    RegisterSetPieceTypes();
    RegisterCarChaseTypes();
    RegisterPropTypes();
    RegisterMissionEndTypes();
    RegisterArmoryTypes();
    RegisterCharactersScreenTypes();
    Debugging::RegisterDebugTypes();
}

namespace {

using Analytics::AnalyticsController;
using KorvaKit::Analytics::KorvaAnalytics;
using KorvaKit::SceneLoading::SceneTransition;

// One analytics call as the report shows it. An event sent without a number keeps `value` empty,
// and WriteReport then leaves the key out instead of writing 0.
struct SentEvent {
    std::string kind;
    std::string name;
    std::optional<double> value;
};

// Listens to the analytics hub beside the real adapter, for the run's report.
class ReportAdapter final : public KorvaKit::Analytics::Adapter::KorvaAnalyticsAdapter {
public:
    // The adapter stores a reference, not a copy, so the vector must stay alive for as long as the
    // hub can send events to this adapter.
    explicit ReportAdapter(std::vector<SentEvent>& sink) : events(sink) {}
    void Init() override {}
    void TrackLevelStart(std::string_view p1, std::string_view p2) override { Add("levelStart", Join(p1, p2)); }
    void TrackLevelCompleted(std::string_view p1, std::string_view p2, int score) override { Add("levelComplete", Join(p1, p2), score); }
    void TrackLevelFailed(std::string_view p1, std::string_view p2, int score) override { Add("levelFail", Join(p1, p2), score); }
    void TrackResourceEarning(std::string_view currency, float amount, std::string_view type, std::string_view id) override {
        // The three texts are joined by colons and the amount is kept apart as the value: currency
        // "a", type "b" and id "c" become "a:b:c".
        Add("resourceEarning", std::string(currency) + ":" + std::string(type) + ":" + std::string(id), amount);
    }
    void TrackResourceSpending(std::string_view currency, float amount, std::string_view type, std::string_view id) override {
        Add("resourceSpending", std::string(currency) + ":" + std::string(type) + ":" + std::string(id), amount);
    }
    void TrackDesignEvent(std::string_view eventType, float value) override { Add("design", std::string(eventType), value); }
    void TrackDesignEvent(std::string_view eventType) override { Add("design", std::string(eventType)); }
    // The extra data and the flag are dropped: this overload records the event's name alone.
    void TrackDesignEvent(std::string_view eventType, const std::optional<KorvaKit::Analytics::Adapter::AnalyticsData>&, bool) override {
        Add("design", std::string(eventType));
    }

private:
    // The colon is written even when a part is empty, so "a" and "" give "a:".
    static std::string Join(std::string_view a, std::string_view b) { return std::string(a) + ":" + std::string(b); }
    void Add(std::string kind, std::string name, std::optional<double> value = std::nullopt) {
        events.push_back({std::move(kind), std::move(name), value});
    }
    std::vector<SentEvent>& events;
};

// Runs as a state machine stepped once per frame. A step that cannot go on records `failure`, and
// the run still moves towards Phase::Done, so the engine is not left waiting for a mission that
// cannot start.
class DorvaneModule final : public engine::GameModule {
public:
    void RegisterTypes() override { RegisterGameTypes(); }

    // These names must stay the same as the ones Install checks and AfterFrame and PlayOutcome
    // compare against.
    std::vector<std::pair<std::string, std::string>> Scripts() const override {
        return {{kKillAll, "a bot plays the mission's player through its controls: into each room, fighting from cover (what --autoplay plays); the bandits fight back, so it can lose"},
                {kHoldFire, "the bot only looks out of cover and never fires; the bandits shoot the player dead and the mission is lost"},
                {"complete", "the mission is won at once through the level manager, then the main menu shows"},
                {"fail", "the mission is lost at once (the player died), then the main menu shows"}};
    }

    void Install(engine::Engine& engine, const engine::RunOptions& options) override {
        // The kit's services exist before the first scene wakes.
        Tessaly::Brackwell::Bootstraper::Initialize(engine.GetWorld());
        // The engine's start cleared the links: grants made from here on are pending for the menu.
        InstallRewardRecorder();
        // The settings screen's aim sensitivity is the player's look sensitivity.
        using Characters::Behaviours::Player::PlayerInputListener;
        // The current value is copied first and later changes arrive through the subscription, so
        // a sensitivity set before this point is not missed.
        PlayerInputListener::AimSensitivity = UI::SettingsUI::AimSensitivity;
        aimSensitivity = UI::SettingsUI::OnAimSensitivityChanged.Subscribe([](int value) { PlayerInputListener::AimSensitivity = value; });
        playLevel = options.playLevel;
        script = options.script;
        seed = options.seed;
        // A player in the window starts each mission from its start panel; scripted runs start at once.
        MissionStartUI::HoldsMissionStart = !options.headless && !options.autoplay && options.script.empty();
        // Autoplay: the bot plays the next mission the saved progress offers.
        autoplay = options.autoplay;
        // Autoplay only fills in a script when none was named, so autoplay together with hold-fire
        // still runs hold-fire.
        if (autoplay && script.empty()) script = kKillAll;
        // An unknown name is only warned about; the run goes on and the script keeps its value.
        if (!script.empty() && script != "complete" && script != "fail" && script != kKillAll && script != kHoldFire)
            engine::log::Warning("dorvane: unknown script \"{}\" (known: complete, fail, kill-all, hold-fire)", script);
    }

    // Takes at most one phase step per frame. The loadsFinished thresholds follow the order of
    // loads: 1 after start-up, 2 after the mission and 3 after the return to the menu.
    void AfterFrame(engine::Engine&) override {
        // Comes first so that listeners are in place as soon as the objects they follow exist; a
        // load finishing before that would not be counted.
        Attach();
        // Each step waits for the previous scene change to settle, so every reveal is in the report.
        if (phase == Phase::Booting && loadsFinished >= 1 && !SceneTransition::IsSceneTransiting) {
            // A mission number given in the options wins over the saved progress.
            if (!playLevel && autoplay && LevelManager::Instance) {
                const LevelManager& levels = *LevelManager::Instance;
                // The next mission is one past the completed count, held within the list: with 10
                // levels, 3 completed gives 4 and 10 completed gives 10 again. The inner max keeps
                // the upper bound at 1 or more when there are no levels, as std::clamp needs
                // bounds in order.
                playLevel = std::clamp(levels.TotalLevelCompleted() + 1, 1, std::max(1, levels.LevelCount()));
            }
            // No mission was asked for, so the run has nothing to drive once start-up has settled.
            if (!playLevel) {
                phase = Phase::Done;
            } else if (LevelManager* levels = LevelManager::Instance; levels && levels->PlayLevel(*playLevel)) {
                // Kept to be looked up among the loaded scenes when the second load has finished.
                missionScene = levels->GetCurrentLevelData()->PrimarySceneRef.key;
                phase = Phase::LoadingMission;
            } else {
                // Reached when there is no level manager as well as when PlayLevel refuses the
                // number.
                failure = "mission " + std::to_string(*playLevel) + " could not start";
                phase = Phase::Done;
            }
        } else if (phase == Phase::LoadingMission && loadsFinished >= 2 && !SceneTransition::IsSceneTransiting) {
            // The load count alone only says that some scene finished loading; the name has to be
            // among those the loader reported.
            if (std::find(scenes.begin(), scenes.end(), missionScene) == scenes.end()) {
                failure = "the mission scene \"" + missionScene + "\" was not shown";
                phase = Phase::Done;
            } else if (script.empty()) {
                // Without a script the run's goal is just to show the mission, so it is done here.
                phase = Phase::Done;
            } else if (script == kKillAll || script == kHoldFire) {
                StartKillAll(script == kHoldFire);
                phase = Phase::PlayingMission;
            } else {
                // The outcome is reported to the level manager before the menu load is requested,
                // while the mission is still the current one.
                PlayOutcome();
                phase = Phase::ReturningToMenu;
                if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
            }
        } else if (phase == Phase::PlayingMission && (!killAll || killAll->Finished())) {
            // An empty killAll also enters this branch, so a bot that has gone ends the run as a
            // failure instead of being waited for without end. Its report is copied before the
            // menu load.
            if (killAll) missionReport = killAll->Report();
            // A player who never fires is expected to lose: anything else is the run's failure.
            const auto expected = script == kHoldFire ? Scripted::KillAllScript::Result::Failed : Scripted::KillAllScript::Result::Completed;
            if (!killAll || killAll->GetResult() != expected)
                failure = script == kHoldFire ? "the hold-fire run did not end with the player dead"
                                              : "the kill-all run did not complete the mission";
            // Even a failed run goes back to the menu; the recorded failure decides the exit code
            // later.
            phase = Phase::ReturningToMenu;
            if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
        } else if (phase == Phase::ReturningToMenu && loadsFinished >= 3) {
            // Transitions are not checked here because Finished waits for the last one itself.
            phase = Phase::Done;
        }
    }

    // Done once the last transition has settled, so its reveal is in the report.
    bool Finished(const engine::Engine&) const override { return phase == Phase::Done && !SceneTransition::IsSceneTransiting; }

    // Can describe a run that was cut short: each list holds what was recorded so far, and
    // optional keys appear only when they have a value.
    void WriteReport(const engine::Engine&, nlohmann::json& report) const override {
        report["sceneOrder"] = scenes;
        nlohmann::json transitions = nlohmann::json::array();
        for (const auto& [kind, at] : transitionTimes) transitions.push_back({{"kind", kind}, {"at", at}});
        report["transition"] = transitions;
        nlohmann::json analytics = nlohmann::json::array();
        for (const SentEvent& event : events) {
            nlohmann::json entry{{"kind", event.kind}, {"event", event.name}};
            if (event.value) entry["value"] = *event.value;
            analytics.push_back(entry);
        }
        report["analyticsEvents"] = analytics;
        // What the store's file holds, not what memory holds: a failed save must not look like progress kept.
        report["savedCompletedLevels"] = engine::PlayerPrefs::GetSavedInt(LevelManager::kTotalLevelCompletedKey, 0);
        if (playLevel) report["playLevel"] = *playLevel;
        if (!script.empty()) report["script"] = script;
        // While the bot exists its live report is used, so a run stopped in mid-mission still has
        // one; afterwards the saved copy serves. Runs without a bot leave it null and the key is
        // omitted.
        const nlohmann::json mission = killAll ? killAll->Report() : missionReport;
        if (!mission.is_null()) report["mission"] = mission;
        // Failures also end in Phase::Done, so the phase alone would not tell a good run from a
        // bad one.
        report["reachedEnd"] = phase == Phase::Done && failure.empty();
        if (!failure.empty()) report["failure"] = failure;
    }

    // A plain run that reaches its frame limit is fine; a requested mission that did not finish is not.
    int ExitCode(const engine::Engine&) const override {
        // A recorded failure counts in any phase. Otherwise the code is 1 only for an unfinished
        // mission run: autoplay stopped by a frame limit while in PlayingMission gives 1, a plain
        // run gives 0.
        if (!failure.empty()) return 1;
        const bool missionAsked = playLevel.has_value() || !script.empty();
        return missionAsked && phase != Phase::Done ? 1 : 0;
    }

private:
    // Bot scripts pass through the phases in this order. "complete" and "fail" skip
    // PlayingMission, and a run without a mission goes from Booting straight to Done.
    enum class Phase { Booting, LoadingMission, PlayingMission, ReturningToMenu, Done };
    static constexpr const char* kKillAll = "kill-all";
    static constexpr const char* kHoldFire = "hold-fire";

    // The bot plays the loaded mission's player, seeded by the run's seed. With `holdFire` it never shoots.
    void StartKillAll(bool holdFire) {
        engine::World& world = engine::World::Current();
        // The holder is placed in the persistent scene, not the mission's, so a change of scene
        // does not take the bot away with it.
        engine::SceneObject& holder = world.CreateObject("KillAllScript", nullptr, &world.PersistentScene());
        killAll.Reset(holder.AddComponent<Scripted::KillAllScript>());
        // The bot takes the low 32 bits of the run's 64-bit seed: 0x100000002 becomes 2. Without a
        // seed it uses 1, so unseeded runs share the same one.
        killAll->m_Seed = static_cast<std::uint32_t>(seed.value_or(1) & 0xFFFFFFFFu);
        if (holdFire) killAll->m_HoldFire = true;
    }

    // Follows the persistent objects once start-up has created them.
    static double Now() {
        // Without a current world the time reads as 0 instead of failing. Unscaled time keeps the
        // recorded moments independent of the game's time scale.
        engine::World* world = engine::World::CurrentOrNull();
        return world ? world->GetTime().UnscaledTime() : 0.0;
    }

    // Called every frame. Comparing each instance with the one last seen hooks it once, and a
    // replacement instance gets listeners of its own.
    void Attach() {
        if (SceneLoader* loader = SceneLoader::Instance; loader && loader != watchedLoader) {
            watchedLoader = loader;
            // The names are appended in load order after the initial "Boot" entry; AfterFrame
            // searches this list for the mission scene.
            loader->Listen(loader->OnSceneLoaded, [this](const std::string& name) { scenes.push_back(name); });
            loader->Listen(loader->OnLoadFinished, [this] { ++loadsFinished; });
        }
        if (SceneTransition* transition = SceneTransition::Instance; transition && transition != watchedTransition) {
            watchedTransition = transition;
            transition->Listen(transition->OnSceneTransitionOutCompleted, [this] { transitionTimes.emplace_back("covered", Now()); });
            transition->Listen(transition->OnSceneTransitionInCompleted, [this] { transitionTimes.emplace_back("revealed", Now()); });
        }
        // The adapter is added only once the controller exists. Remembering the instance matters
        // here, since adding an adapter on each frame would record events repeatedly.
        if (AnalyticsController* analytics = AnalyticsController::Instance; analytics && analytics != watchedAnalytics) {
            watchedAnalytics = analytics;
            KorvaAnalytics::AddAdapter(std::make_shared<ReportAdapter>(events));
        }
    }

    // What the mission's controller will do once it exists: start, clear one room, then win or lose.
    void PlayOutcome() {
        LevelManager* levels = LevelManager::Instance;
        if (!levels) return;
        // If the level names no first weapon class, Pistol stands in, and the same class is passed
        // to the start and to the end of the level.
        const Data::WeaponClass weaponClass = levels->CurrentLevelFirstWeaponClass().value_or(Data::WeaponClass::Pistol);
        // The calls follow the order of a played mission: level, room, then the outcome. Only
        // "complete" closes the room; "fail" ends the level with the room still open.
        levels->LevelStarted(weaponClass);
        levels->RoomStarted();
        if (script == "complete") {
            levels->RoomCompleted();
            levels->LevelCompleted(weaponClass);
        } else if (script == "fail") {
            levels->LevelFailed(AnalyticsController::FailedType::PlayerDied, weaponClass);
        }
    }

    // Comes from the options or from autoplay's choice in AfterFrame; empty means that no mission
    // is asked for.
    std::optional<int> playLevel;
    std::optional<std::uint64_t> seed;
    std::string script;
    bool autoplay = false;
    engine::Subscription aimSensitivity;
    engine::Ref<Scripted::KillAllScript> killAll;
    nlohmann::json missionReport;  // kept once the mission scene (and the script's records) may be gone
    Phase phase = Phase::Booting;
    int loadsFinished = 0;
    std::string missionScene;
    // Empty means that nothing has gone wrong so far; the text itself goes into the report.
    std::string failure;
    // Starts with "Boot" because the loader's listener is attached only after a first frame, too
    // late to hear of the scene the game starts in.
    std::vector<std::string> scenes{"Boot"};
    std::vector<std::pair<std::string, double>> transitionTimes;
    // ReportAdapter writes into this vector through a reference.
    std::vector<SentEvent> events;
    // The three watched pointers are only compared with the current instances, never followed, so
    // they may outlive the objects they name.
    const SceneLoader* watchedLoader = nullptr;
    const SceneTransition* watchedTransition = nullptr;
    const AnalyticsController* watchedAnalytics = nullptr;
};

}  // namespace

// Each call makes a separate module owned by the caller; nothing is registered or installed until
// its methods are called.
std::unique_ptr<engine::GameModule> MakeGameModule() { return std::make_unique<DorvaneModule>(); }

}  // namespace Dorvane
