/*
 * Drives SceneLoader through an asset system that reads a two-scene catalogue from a temporary
 * folder. The fixture writes the files, loads Menu and puts the loader on an object that survives
 * scene changes; each test then requests a load and steps frames until it has taken effect. Only
 * the first test adds a SceneTransition, so the others load without a screen cover.
 */
#include "framework/SceneLoader.h"
#include "framework/SceneTransition.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using KorvaKit::SceneLoading::SceneLoader;
using KorvaKit::SceneLoading::SceneLoadTask;
using KorvaKit::SceneLoading::SceneTransition;

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        content = std::filesystem::temp_directory_path() / ("dorvane-loader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content / "scenes");
        Write("catalog.json", R"({"entries": {
            "Menu": {"file": "scenes/Menu.scene.json", "kind": "scene"},
            "Mission": {"file": "scenes/Mission.scene.json", "kind": "scene"}}, "labels": {}, "bundles": {}})");
        Write("scenes/Menu.scene.json", R"({"objects": [{"name": "MenuRoot"}]})");
        Write("scenes/Mission.scene.json", R"({"objects": [{"name": "MissionRoot"}]})");
        engine::AssetSettings settings;
        settings.contentFolder = content;
        // The catalogue and scenes are already on disk here, which the Menu load just below
        // depends on.
        assets = &world.AddSystem<engine::AssetSystem>(world, settings);
        assets->LoadScene("Menu");
        engine::SceneObject& services = world.CreateObject("Services");
        // Without this, replacing Menu would take the loader away in the middle of its own load
        // and leave the fixture's pointer dangling.
        world.DontDestroyOnLoad(services);
        loader = services.AddComponent<SceneLoader>();
    }
    ~SceneLoaderTest() override {
        std::filesystem::remove_all(content);
        engine::ResetAllStatics();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(content / file) << text; }
    void Frame() { world.Frame(0.05); }
    bool Has(const char* name) const { return world.FindByName(name) != nullptr; }
    SceneTransition& AddTransition() {
        engine::SceneObject& object = world.CreateObject("Transition");
        world.DontDestroyOnLoad(object);
        auto* transition = object.AddComponent<SceneTransition>();
        transition->m_TransitInDuration = 0.2f;
        transition->m_TransitOutDuration = 0.2f;
        return *transition;
    }

    // The destructor body runs before these members are destroyed, so the world still exists while
    // the folder is removed and the statics are reset.
    std::filesystem::path content;
    engine::World world;
    engine::AssetSystem* assets = nullptr;
    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, ALoadCoversTheScreenActivatesTheSceneAndRevealsIt) {
    SceneTransition& transition = AddTransition();
    for (int i = 0; i < 20; ++i) Frame();  // the first reveal has run its course
    int covered = 0, revealed = 0;
    auto a = transition.OnSceneTransitionOutCompleted.Subscribe([&covered] { ++covered; });
    auto b = transition.OnSceneTransitionInCompleted.Subscribe([&revealed] { ++revealed; });
    float value = 0.0f;
    // The tween would run for five seconds and no frame passes before the check, so only the load
    // itself can have ended it.
    engine::Tween running = engine::Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 5.0f);

    SceneLoadTask task = loader->LoadSceneAsync("Mission");
    EXPECT_FALSE(running.IsActive());  // a load by name stops every tween
    EXPECT_FALSE(task.IsDone());
    Frame();
    EXPECT_TRUE(Has("MenuRoot"));  // held back while the screen is being covered
    EXPECT_FALSE(Has("MissionRoot"));
    // The limit of 40 frames, or 2 seconds, makes a stuck load fail the checks below instead of
    // looping forever. The task is expected to finish between the cover and the end of the reveal,
    // hence one event and not yet the other.
    int frames = 0;
    while (!task.IsDone() && frames++ < 40) Frame();
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(revealed, 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(Has("MissionRoot"));
    EXPECT_FALSE(Has("MenuRoot"));
    EXPECT_EQ(revealed, 1);
    EXPECT_FALSE(SceneTransition::IsSceneTransiting);
}

TEST_F(SceneLoaderTest, AReloadBuildsTheActiveSceneAnew) {
    // The watch has to be taken before the reload: the rebuilt object bears the same name, so a
    // lookup by name could not tell it from the old one.
    const engine::LifeWatch before = world.FindByName("MenuRoot")->Life();
    SceneLoadTask task = loader->ReloadCurrentScene();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(before.Alive());
    EXPECT_TRUE(Has("MenuRoot"));
}

TEST_F(SceneLoaderTest, BuildIndicesFollowTheCatalogueAndAnUnknownOneIsAnError) {
    // Mission is the second catalogue entry, which makes it index 1 when counting from 0.
    loader->LoadSceneAsync(1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(Has("MissionRoot"));

    engine::LogCapture log;
    SceneLoadTask task = loader->LoadSceneAsync(7);
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(log.Contains("no scene has build index 7", engine::LogLevel::Error));
    // The failed task is done at once, so these extra frames make sure that no scene change
    // follows later.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Has("MissionRoot"));
}

TEST_F(SceneLoaderTest, TheLoaderCreatedLastIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(SceneLoader::Instance, loader);
    world.DestroyImmediate(loader->GetObject());
    EXPECT_EQ(SceneLoader::Instance, nullptr);
}

}  // namespace
