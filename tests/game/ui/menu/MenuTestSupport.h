/*
 * Builds a small game world around a private audio mixer, so that a test can drive single menu
 * components without loading the menu scene. The fixture routes the game's audio manager to that
 * mixer, and each sound that starts there ends up in the counter by group name. A test first fills
 * the level collection with SetWorlds and then calls SetCompleted, which initialises the level
 * manager on the new data. Static state is reset before and after each test, because the game
 * keeps instances and overrides in statics. The type registration and the sound counter also serve
 * the fixture that boots the real menu.
 */
#pragma once
// What the menu tests share: a world with the game's types and data assets, a mixer whose sounds are
// counted by group, and helpers to build interface objects in code.
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/RecordingHaptics.h"
#include "engine/device/Services.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/flow/LevelManager.h"
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

// Both groups play the same 0.05 s tone, since just the group name matters to the tests. "Click"
// must match the button sound set in the fixture, and "Progress" the one the strip test assigns.
constexpr const char* kSounds = R"({
  "sampleRate": 48000,
  "clips": [ { "name": "beep", "tone": { "frequency": 440, "duration": 0.05 } } ],
  "groups": [ { "name": "Click", "variations": [ { "name": "a", "clip": "beep" } ] },
              { "name": "Progress", "variations": [ { "name": "a", "clip": "beep" } ] } ]
})";

class SoundCounter final : public engine::AudioRecorder {
public:
    void Record(const engine::AudioRecord& record) override {
        // A sound queued for later counts as much as one that starts at once. Other record kinds
        // are ignored.
        if (record.kind == engine::AudioRecordKind::Started || record.kind == engine::AudioRecordKind::Scheduled) ++started[record.group];
    }
    // Looks the group up without inserting it. An unknown or misspelt group also gives 0, so a
    // test that expects silence depends on the exact name.
    int Count(const std::string& group) const {
        auto it = started.find(group);
        return it == started.end() ? 0 : it->second;
    }
    void Clear() { started.clear(); }
    std::map<std::string, int> started;
};

// The static local runs the registration once per process, however many fixtures call this.
inline void RegisterOnce() {
    static const bool once = [] {
        Dorvane::RegisterGameTypes();
        return true;
    }();
    (void)once;
}

// A world of the game's types with the level manager loaded and the button sound counted.
class MenuWorld : public ::testing::Test {
protected:
    MenuWorld() {
        RegisterOnce();
        engine::ResetAllStatics();
        auto loaded = engine::SoundGroupLibrary::Parse(kSounds, "menu test sounds", ".");
        mixer.SetLibrary(loaded.library);
        mixer.SetRecorder(&sounds);
        h = std::make_unique<engine::testing::Harness>();
        // Set before the audio manager component is added, so the component finds the counting
        // mixer from its first use.
        Dorvane::AudioManager::MixerOverride = &mixer;
        auto* audio = h->GetWorld().CreateObject("AudioManager").AddComponent<Dorvane::AudioManager>();
        audio->m_ButtonSFX = "Click";
        levels = h->Assets().Get<Dorvane::LevelManager>("LevelManager");
        // Past the haptics' gap, so the first light trigger plays.
        h->StepSeconds(0.2);
    }
    // The harness goes first, while the mixer and the counter its objects may still use are alive.
    // The recorder and the static override are then cleared, so neither points at a member that is
    // about to be destroyed.
    ~MenuWorld() override {
        h.reset();
        mixer.SetRecorder(nullptr);
        Dorvane::AudioManager::MixerOverride = nullptr;
        engine::ResetAllStatics();
    }

    engine::World& World() { return h->GetWorld(); }
    // A null parent puts the object at the top of the world. The RectTransform is added here, so
    // images and texts built on top of it already have one.
    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = World().CreateObject(name, parent);
        object.AddComponent<engine::RectTransform>();
        return object;
    }
    engine::Image& MakeImage(const std::string& name, engine::SceneObject* parent = nullptr) {
        return *Make(name, parent).AddComponent<engine::Image>();
    }
    engine::Text& MakeText(const std::string& name, engine::SceneObject* parent = nullptr) {
        return *Make(name, parent).AddComponent<engine::Text>();
    }
    int Clicks() const { return sounds.Count("Click"); }
    std::size_t LightHaptics() { return h->Services().haptics->Count(engine::device::HapticPreset::LightImpact); }

    // Worlds of the given sizes, one mission each of Pistol then Rifle, and the completed count stored.
    void SetWorlds(const std::vector<int>& sizes) {
        // Replaces the contents of the collection the level manager holds. Starts add up from
        // world to world: sizes 10, 8 and 4 start at 0, 10 and 18 and give 22 missions.
        auto& collection = *levels->LevelCollection;
        collection.Levels.clear();
        collection.WorldMaps.clear();
        int start = 0;
        for (std::size_t w = 0; w < sizes.size(); ++w) {
            Dorvane::Controllers::WorldMap world;
            world.WorldStartsAt = start;
            world.LevelCount = sizes[w];
            world.WorldName = "World " + std::to_string(w + 1);
            world.WorldBrief = "Brief of world " + std::to_string(w + 1);
            world.MapIcon = "map_" + std::to_string(w + 1);
            world.BossIcon = "boss_" + std::to_string(w + 1);
            world.EnemyHealthMultiplier = 1.0f;
            collection.WorldMaps.push_back(world);
            for (int i = 0; i < sizes[w]; ++i) {
                Dorvane::LevelData level;
                // Numbers are one-based and run on across worlds, so the first mission of a world
                // starting at 10 is number 11, with a reward of 1100.
                level.Number = start + i + 1;
                level.RewardAmount = 100 * level.Number;
                level.WeaponClasses = {Dorvane::Data::WeaponClass::Pistol, Dorvane::Data::WeaponClass::Rifle};
                level.Thumbnail = "thumb_" + std::to_string(level.Number);
                level.Brief = "Brief " + std::to_string(level.Number);
                collection.Levels.push_back(level);
            }
            start += sizes[w];
        }
    }
    // Call it after SetWorlds. The count is set first, so that Initialize works from the new
    // value.
    void SetCompleted(int count) {
        levels->SetTotalLevelCompleted(count);
        levels->Initialize();
    }

    SoundCounter sounds;
    engine::AudioEngine mixer;
    std::unique_ptr<engine::testing::Harness> h;
    Dorvane::LevelManager* levels = nullptr;
};

}  // namespace menu_test
