#pragma once
// Shared by the progression tests: a throw-away content folder (or the game's own content) loaded by an
// asset system, a preference store the test can look into, and recording stand-ins for the services of
// later subsystems.
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/IProgressionAnalytics.h"
#include "game/progression/IRewardRecorder.h"
#include "game/progression/WeaponData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace progression_test {

struct FlowReport {
    engine::device::PublisherFlowType type;
    std::string currency;
    int amount;
    int balance;
    engine::device::PublisherFlowReason reason;
    std::string place;
};

class RecordingAnalytics final : public Dorvane::IProgressionAnalytics {
public:
    void ResourceFlow(engine::device::PublisherFlowType flowType, const std::string& currencyType, int flowAmount, int finalAmount,
                      engine::device::PublisherFlowReason reason, const std::string& place) override {
        flows.push_back({flowType, currencyType, flowAmount, finalAmount, reason, place});
    }
    void TrackWeaponAttachmentEquip(const Dorvane::Data::WeaponData& weapon, const Dorvane::Data::AttachmentData& attachment) override {
        equips.push_back(weapon.UniqueName + ":" + attachment.Name());
    }
    std::vector<FlowReport> flows;
    std::vector<std::string> equips;
};

class RecordingRewards final : public Dorvane::IRewardRecorder {
public:
    void SetReward(engine::DataAsset* reward) override { rewards.push_back(reward ? reward->Name() : "<none>"); }
    std::vector<std::string> rewards;
};

// A weapon "Gun" (Rifle, five tiers of damage 10..50 priced 0, 10, 20, 30, 40, a reward Scope_B at tier
// 2) that accepts Scope_A (unlocked and equipped at start), Scope_B, Grip_A (unlocked) and Skin_A; and a
// character "Hero" whose card stack "HeroCards" unlocks it at 10 cards.
void WriteFixtureContent(const std::filesystem::path& contentFolder);

class ProgressionTest : public ::testing::Test {
protected:
    ProgressionTest();
    ~ProgressionTest() override;

    // The folder the asset system reads: the fixture content unless UseGameContent() was called first.
    void UseGameContent() { contentFolder = DORVANE_CONTENT_DIR; }
    void Write(const std::string& relative, const std::string& text);
    engine::AssetSystem& Assets();
    // The world the assets live in (created with them).
    engine::World& GameWorld() {
        Assets();
        return *ownedWorld;
    }
    template <typename T>
    T& Get(const std::string& id) {
        T* asset = Assets().Get<T>(id);
        if (!asset) throw std::runtime_error("test asset " + id + " did not load");
        return *asset;
    }
    // The app ends and starts again: every asset is unloaded, the saved progress stays.
    void Restart();

    std::filesystem::path folder;
    std::filesystem::path contentFolder;
    engine::MemoryPreferenceStore store;
    RecordingAnalytics analytics;
    RecordingRewards rewards;

private:
    std::unique_ptr<engine::World> ownedWorld;
    engine::AssetSystem* assetSystem = nullptr;
};

}  // namespace progression_test
