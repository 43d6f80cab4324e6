// The game on its real content, headless on the manual clock: the cost of one mission frame of a gun
// fight as the number of alerted bandits grows (navigation, aim rigs, cover, firing at the player), the wall time from a new engine to the main menu on screen, and the
// process's peak memory once a mission has run for a while.
//
// The boot benchmark steps frames as fast as the machine allows, so the transition's and the loader's
// timed waits cost only the frames they span; what is left is the work of booting. Run the memory
// benchmark on its own (--benchmark_filter=BM_MissionPeakMemory) when the kernel will not reset the
// peak, so the other benchmarks' engines do not count.
#include "engine/anim/AnimationSystem.h"
#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Math.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "framework/SceneTransition.h"
#include "game/GameModule.h"
#include "game/characters/AlertController.h"
#include "game/characters/Bandit.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MissionCharacter.h"
#include "game/flow/Room.h"
#include "game/flow/SceneLoader.h"
#include "game/bot/PlayerBot.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/kit/Bootstraper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dorvane::LevelController;
using Dorvane::LevelManager;
using Dorvane::MissionCharacter;
using Dorvane::SceneLoader;
using Dorvane::Characters::Bandit;
using Dorvane::Environment::Room;
using KorvaKit::SceneLoading::SceneTransition;

constexpr int kMissionLevel = 2;  // Mission_01 (level 1 is the tutorial): two rooms of two bandits each

void RegisterTypes() {
    static const bool once = [] {
        engine::RegisterEngineTypes();
        Dorvane::RegisterGameTypes();
        return true;
    }();
    (void)once;
}

// A whole game on a manual clock, from the boot scene on.
class Game {
public:
    Game() {
        RegisterTypes();
        engine::ResetAllStatics();
        harness = std::make_unique<engine::testing::Harness>();
        // The kit's services, as the game module installs them before the boot scene.
        Tessaly::Brackwell::Bootstraper::Initialize(harness->GetWorld());
    }
    ~Game() {
        harness.reset();
        engine::ResetAllStatics();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::testing::Harness& H() { return *harness; }

    void Boot() { harness->LoadScene("Boot"); }

    // Until the running scene change has revealed and settled.
    bool RunUntilSettled(int maxFrames = 1200) {
        return harness->RunUntil(
            [this] {
                Watch();
                const SceneLoader* loader = SceneLoader::Instance;
                return loader && !loader->IsLoading() && !SceneTransition::IsSceneTransiting && !scenes.empty();
            },
            maxFrames);
    }

    bool BootToMenu() {
        Boot();
        return RunUntilSettled() && scenes.back() == "MainMenu";
    }

    // Boots, starts the mission through the level manager and waits until its controller has started it.
    bool StartMission(int level) {
        if (!BootToMenu() || !LevelManager::Instance || !LevelManager::Instance->PlayLevel(level)) return false;
        if (!RunUntilSettled()) return false;
        return harness->RunUntil([] { return LevelController::Instance() && LevelController::Instance()->IsMissionStarted(); },
                                 600);
    }

    const std::vector<std::string>& Scenes() const { return scenes; }

private:
    void Watch() {
        if (watching || !SceneLoader::Instance) return;
        watching = true;
        SceneLoader::Instance->Listen(SceneLoader::Instance->OnSceneLoaded,
                                      [this](const std::string& name) { scenes.push_back(name); });
    }

    std::unique_ptr<engine::testing::Harness> harness;
    std::vector<std::string> scenes;
    bool watching = false;
};

int LiveBandits(engine::World& world) {
    int alive = 0;
    for (Bandit* bandit : world.FindObjectsOfType<Bandit>())
        if (auto* character = bandit->GetObject().GetComponent<MissionCharacter>(); character && !character->IsDead) ++alive;
    return alive;
}

// Clones the rooms' own bandits, round the rooms in turn, until `count` are alive; each clone stands in a
// row behind the bandit it copies and joins that bandit's room. False when the mission already has more.
bool PopulateBandits(engine::testing::Harness& h, int count) {
    engine::World& world = h.GetWorld();
    std::vector<Room*> rooms;
    for (Room* room : world.FindObjectsOfType<Room>())
        if (!room->GetAllEnemies().empty()) rooms.push_back(room);
    if (rooms.empty()) return false;
    int alive = LiveBandits(world);
    if (alive > count) return false;
    for (int added = 0; alive < count; ++added, ++alive) {
        Room& room = *rooms[static_cast<std::size_t>(added) % rooms.size()];
        const int rank = added / static_cast<int>(rooms.size());
        const engine::SceneObject& original = room.GetAllEnemies().front()->GetObject();
        const engine::Vec3 offset{static_cast<float>(rank % 4) * 1.25f - 2.0f, 0.0f, 1.5f * static_cast<float>(1 + rank / 4)};
        engine::SceneObject* clone = h.Assets().Instantiate(original, original.GetTransform().Position() + offset,
                                                            original.GetTransform().Rotation(), &room.GetObject());
        auto* character = clone ? clone->GetComponent<MissionCharacter>() : nullptr;
        if (!character) return false;
        room.AddNPC(*character);
    }
    return LiveBandits(world) == count;
}

// The mission as the player meets it: the mission's own player has run into the first room, taken its
// position and looks freely. The bot holds the scope up with the empty gun and never shoots, so the
// player stands out of cover for the bandits to fire at; a health too large to lose keeps the fight
// going for as long as it is timed.
bool EnterFirstRoom(engine::testing::Harness& h) {
    Room* first = nullptr;
    for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
        if (!first || room->GetTransform().Position().z < first->GetTransform().Position().z) first = room;
    Dorvane::Characters::Player* player = Dorvane::Characters::Player::Instance();
    if (!first || !player || !player->GetPlayerHealth()) return false;
    player->GetPlayerHealth()->SetMaxHealth(1'000'000'000);
    auto* bot = h.GetWorld().CreateObject("Bot").AddComponent<Dorvane::Bot::PlayerBot>();
    bot->m_HoldFire = true;
    auto* input = player->GetComponent<Dorvane::Characters::Behaviours::Player::PlayerInputListener>();
    return h.RunUntil([first, input] { return first->IsActive() && (!input || !input->InputBlocked()); }, 60 * 30);
}

// Every bandit of the mission fights: each runs to a free cover or open place, or fights where it stands.
void AlertEveryBandit(engine::World& world) {
    for (auto* alert : world.FindObjectsOfType<Dorvane::Characters::Behaviours::NPC::AlertController>()) alert->AlertEnemy();
}

int ShotsFired(engine::World& world) {
    int shots = 0;
    for (auto* gun : world.FindObjectsOfType<Dorvane::Characters::Behaviours::NPC::GunAttackBehaviour>()) shots += gun->ShotsFired();
    return shots;
}

bool MissionEnded() {
    const LevelController* controller = LevelController::Instance();
    return !controller || controller->IsMissionComplete() || controller->IsMissionFailed();
}

void BM_MissionFrame(benchmark::State& state) {
    const int bandits = static_cast<int>(state.range(0));
    Game game;
    engine::testing::Harness& h = game.H();
    if (!game.StartMission(kMissionLevel)) return state.SkipWithError("the mission did not start");
    if (!PopulateBandits(h, bandits)) return state.SkipWithError("could not make the bandit count");
    if (!EnterFirstRoom(h)) return state.SkipWithError("the player did not reach the first room");
    AlertEveryBandit(h.GetWorld());
    h.Step(300);  // in the fight: at their places, aiming and firing
    engine::Engine& engine = h.GetEngine();
    const double frame = h.FrameSeconds();
    const int shotsBefore = ShotsFired(h.GetWorld());
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(frame);
        ++frames;
    }
    if (MissionEnded()) return state.SkipWithError("the mission ended while timed");
    if (LiveBandits(h.GetWorld()) != bandits) return state.SkipWithError("a bandit died while timed");
    state.SetComplexityN(bandits);
    state.counters["bandits"] = bandits;
    state.counters["animators"] = static_cast<double>(h.GetWorld().GetSystem<engine::AnimationSystem>()->AnimatorCount());
    // Shots per simulated second: the bandits really fire while timed.
    state.counters["shots_per_s"] = static_cast<double>(ShotsFired(h.GetWorld()) - shotsBefore) / (static_cast<double>(frames) * frame);
}
BENCHMARK(BM_MissionFrame)->Arg(12)->Arg(50)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_BootToMainMenu(benchmark::State& state) {
    double simulated = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        RegisterTypes();
        engine::ResetAllStatics();
        const auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<Game>();
        const bool shown = game->BootToMenu();
        const auto end = std::chrono::steady_clock::now();
        if (!shown) return state.SkipWithError("the main menu was not shown");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        simulated = game->H().GetTime().UnscaledTime();
        frames = static_cast<double>(game->H().GetEngine().FrameCount());
        game.reset();  // not timed
    }
    state.counters["simulated_s"] = simulated;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

// Kilobytes of one "Vm...:" line of /proc/self/status, or -1.
double StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    return -1.0;
}

// Asks the kernel to start the peak resident set afresh; false where it will not.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_MissionPeakMemory(benchmark::State& state) {
    constexpr int kBandits = 12;
    constexpr int kFrames = 300;
    double peakMb = 0.0;
    double residentMb = 0.0;
    bool reset = false;
    for (auto _ : state) {
        reset = ResetPeak();
        Game game;
        engine::testing::Harness& h = game.H();
        if (!game.StartMission(kMissionLevel) || !PopulateBandits(h, kBandits) || !EnterFirstRoom(h))
            return state.SkipWithError("the mission did not start with its bandits");
        h.Step(kFrames);
        if (MissionEnded()) return state.SkipWithError("the mission ended");
        peakMb = StatusKb("VmHWM") / 1024.0;
        residentMb = StatusKb("VmRSS") / 1024.0;
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["rss_MB"] = residentMb;
    state.counters["peak_reset"] = reset ? 1.0 : 0.0;
    state.counters["bandits"] = kBandits;
}
BENCHMARK(BM_MissionPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
