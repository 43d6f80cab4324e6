// Loading content into a world: a 2,000-object scene (rooms of bandits with components and
// references across the file) read, built and woken, then unloaded; cloning a live object tree; and
// spawning from a template by key.
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Times three ways of turning content into live objects: loading a scene file, cloning a tree
// already in the world, and spawning a template by key. MakeScene builds the scene as JSON; Pack
// writes it, with a catalog and a one-room template, to a temporary folder and holds the settings
// that point the asset system there. The two components give the loader plain fields and
// references to fill. Each benchmark creates its Pack before its world, so the files outlive the
// system that reads them, and cleans up with the timer paused.
class BenchHealth : public engine::Component {
    DORVANE_OBJECT(BenchHealth, engine::Component)
public:
    int m_Max = 100;
    float m_Armor = 0.0f;
    engine::Vec3 m_Offset{0.0f};
    static void Reflect(engine::TypeBuilder<BenchHealth>& t) {
        t.Field("m_Max", &BenchHealth::m_Max).Field("m_Armor", &BenchHealth::m_Armor).Field("m_Offset", &BenchHealth::m_Offset);
    }
};

// The names passed to Field are the keys MakeScene writes, so both must change together. In the
// file m_Room holds an object's id and m_Partner a component's $id, which gives the loader both
// kinds of reference to resolve.
class BenchLink : public engine::Component {
    DORVANE_OBJECT(BenchLink, engine::Component)
public:
    engine::Ref<engine::SceneObject> m_Room;
    engine::Ref<BenchHealth> m_Partner;
    std::string m_Label;
    static void Reflect(engine::TypeBuilder<BenchLink>& t) {
        t.Field("m_Room", &BenchLink::m_Room).Field("m_Partner", &BenchLink::m_Partner).Field("m_Label", &BenchLink::m_Label);
    }
    // DoNotOptimize keeps the compiler from dropping the Get() result, so following the reference
    // stays part of the cost of waking.
    void Awake() override { benchmark::DoNotOptimize(m_Partner.Get()); }
};

// 200 rooms, each with 3 bandits holding a gun with a muzzle: 2,000 objects, four levels deep.
engine::Json MakeScene() {
    constexpr int kRooms = 200;
    constexpr int kBanditsPerRoom = 3;
    // 600 bandits, each with a gun and a muzzle, make 1,800 objects; the 200 rooms bring the total
    // to 2,000.
    constexpr int kBandits = kRooms * kBanditsPerRoom;
    engine::Json objects = engine::Json::array();
    int bandit = 0;
    for (int room = 0; room < kRooms; ++room) {
        engine::Json children = engine::Json::array();
        // bandit runs on across rooms while i restarts at 0, so the ids stay unique in the file
        // although the names repeat in each room.
        for (int i = 0; i < kBanditsPerRoom; ++i, ++bandit) {
            // The modulo closes the ring: bandit 599 points back to 0. Bandit 2, the last in room
            // 0, points to 3 in room 1, so one link in three leaves its room.
            const int partner = (bandit + 1) % kBandits;  // the next bandit: a reference forward in the file
            engine::Json muzzle = {{"name", "Muzzle"}, {"position", {0.0, 0.0, 0.6}}};
            // Json::array makes the one-element list explicit; plain braces round a single JSON
            // value can be taken as that value itself.
            engine::Json gun = {{"name", "Gun"}, {"position", {0.2, 1.4, 0.3}}, {"children", engine::Json::array({muzzle})}};
            children.push_back({{"id", "bandit" + std::to_string(bandit)},
                                {"name", "Bandit " + std::to_string(i)},
                                {"tag", "Enemy"},
                                {"layer", 9},
                                {"position", {i * 1.5, 0.0, room * 10.0}},
                                {"rotation", {0.0, i * 40.0, 0.0}},
                                {"components",
                                 {{{"$type", "BenchHealth"}, {"$id", "hp" + std::to_string(bandit)}, {"m_Max", 150}, {"m_Offset", {0, 1, 0}}},
                                  {{"$type", "BenchLink"}, {"m_Room", "room" + std::to_string(room)},
                                   {"m_Partner", "hp" + std::to_string(partner)}, {"m_Label", "guard"}}}},
                                {"children", engine::Json::array({gun})}});
        }
        objects.push_back({{"id", "room" + std::to_string(room)}, {"name", "Room " + std::to_string(room)},
                           {"position", {0.0, 0.0, room * 10.0}}, {"children", children}});
    }
    return {{"objects", objects}};
}

struct Pack {
    Pack() {
        (void)engine::TypeOf<BenchHealth>();
        (void)engine::TypeOf<BenchLink>();
        // The process id keeps two runs at the same time from sharing a folder, where one would
        // delete the other's files.
        folder = std::filesystem::temp_directory_path() / ("dorvane-bench-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "content" / "scenes");
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before anything reads it. The writes below rely on the same thing.
        std::ofstream(folder / "content" / "catalog.json") << "{}";
        std::ofstream(folder / "content" / "scenes" / "Big.scene.json") << MakeScene().dump();
        std::filesystem::create_directories(folder / "content" / "templates");
        engine::Json room = MakeScene()["objects"][0];
        // Room 0 holds bandits 0 to 2, and the last one's link names hp3, which belongs to room 1
        // and is not in this template. Index 1 is the BenchLink component, so the order of
        // components in MakeScene matters here.
        room["children"][2]["components"][1]["m_Partner"] = "hp0";  // keep every reference inside the file
        std::ofstream(folder / "content" / "templates" / "Room.json") << room.dump();
        settings.contentFolder = folder / "content";
        // Lies under the same temporary folder, so the destructor removes it along with the
        // content.
        settings.cacheFolder = folder / "cache";
    }
    ~Pack() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    engine::AssetSettings settings;
};

void LoadTwoThousandObjectScene(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    Pack pack;
    engine::World world;
    auto& assets = world.AddSystem<engine::AssetSystem>(world, pack.settings);
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::Scene& scene = assets.LoadScene("Big", engine::LoadSceneMode::Additive);
        // Read before the scene is unloaded below, after which the reference must not be used.
        objects = scene.ObjectCount();
        state.PauseTiming();
        world.UnloadScene(scene);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    // Counts objects rather than scenes, so the reported rate is objects loaded per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(objects));
}
BENCHMARK(LoadTwoThousandObjectScene)->Unit(benchmark::kMillisecond);

void CloneLiveRoom(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    Pack pack;
    engine::World world;
    auto& assets = world.AddSystem<engine::AssetSystem>(world, pack.settings);
    engine::Scene& scene = assets.LoadScene("Big");
    // Points into the loaded scene, which therefore has to stay loaded for the whole loop.
    const engine::SceneObject& room = *scene.RootObjects().front();  // 10 objects, references inside and out
    for (auto _ : state) {
        engine::SceneObject* clone = assets.Instantiate(room);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        // Removing the clone each time keeps the world the same size, so later iterations do not
        // pay for earlier ones.
        world.DestroyImmediate(*clone);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(CloneLiveRoom)->Unit(benchmark::kMicrosecond);

// Spawning by key from a template nobody holds (impacts, casings): the file must not be read each time.
void InstantiateUnheldTemplate(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    Pack pack;
    engine::World world;
    auto& assets = world.AddSystem<engine::AssetSystem>(world, pack.settings);
    world.CreateScene("Bench");
    // The spawned room is destroyed before the next call, so no live copy is carried over and each
    // iteration starts from the unheld case.
    for (auto _ : state) {
        engine::SceneObject* spawned = assets.Instantiate("Room");
        benchmark::DoNotOptimize(spawned);
        state.PauseTiming();
        world.DestroyImmediate(*spawned);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateUnheldTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
