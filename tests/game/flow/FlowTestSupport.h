#pragma once
// A whole game on the real content: the boot scene run on a manual clock, with helpers to reach the main
// menu, start a mission and carry saved progress over to a fresh engine (a restart).
#include "engine/assets/AssetSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/Harness.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace flow_test {

void RegisterTypes();

// The keys a restart carries over.
std::map<std::string, int> SavedProgress(engine::PreferenceStore& store);

class GameRun {
public:
    // Which game wrote the saved values: this one (they carry its save version unless they give one) or
    // one from before the tutorial became level 1 (no version).
    enum class SaveOf { ThisGame, OlderNumbering };

    // `saved` is written into the new engine's store before anything loads.
    explicit GameRun(const std::map<std::string, int>& saved = {}, SaveOf writer = SaveOf::ThisGame);
    ~GameRun();

    engine::testing::Harness& H() { return *harness; }
    engine::AssetSystem& Assets() { return harness->Assets(); }

    // Loads the boot scene.
    void Boot();
    // Boots and runs until the main menu is shown and the transition has settled.
    bool BootToMenu();
    // Runs until the running scene change has revealed and settled.
    bool RunUntilSettled(int maxFrames = 1200);
    // Scene names in load order, as the scene loader reported them.
    const std::vector<std::string>& Scenes() const { return scenes; }

private:
    void Watch();

    std::unique_ptr<engine::testing::Harness> harness;
    std::vector<std::string> scenes;
    bool watching = false;
};

}  // namespace flow_test
