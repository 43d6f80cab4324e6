/*
 * Builds and tears down the surroundings of each progression test: a temporary folder with a small
 * set of JSON assets, and process-wide links pointed at the fixture's store and recorders. The
 * world and its asset system are created on the first Assets() call, so a derived fixture or a
 * test can still change the content folder or write more assets before that. Restart() drops the
 * world and keeps the store, and the next Assets() call builds a fresh one over the same folders.
 * Teardown unloads the assets before it takes the store away.
 */
#include "ProgressionTestSupport.h"

#include "engine/base/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/RegisterProgressionTypes.h"

#include <fstream>
#include <unistd.h>

namespace progression_test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Creates missing parent folders first, since opening the stream would not. Truncating lets a
    // test overwrite a fixture asset by writing the same path.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Only damage and price differ between tiers. The other stats are constant, so a test that sees
// them change knows an attachment caused it.
std::string Tier(int damage, int price) {
    return R"({"Stats": {"Damage": )" + std::to_string(damage) +
           R"(, "RoundsPerMinute": 600, "Spread": 1.5, "TotalAmmunition": 100, "Accuracy": 40, "FovMultiplier": 0.8}, "Price": )" +
           std::to_string(price) + "}";
}

}  // namespace

void WriteFixtureContent(const std::filesystem::path& content) {
    WriteFile(content / "catalog.json", "{}");
    WriteFile(content / "assets/attachments/Scope_A.json",
              R"({"$type": "AttachmentData", "Type": "Scope", "Damage": 5, "Accuracy": 2})");
    WriteFile(content / "assets/attachments/Scope_B.json",
              R"({"$type": "AttachmentData", "Type": "Scope", "Damage": -2, "RoundsPerMinute": 30})");
    WriteFile(content / "assets/attachments/Grip_A.json",
              R"({"$type": "AttachmentData", "Type": "Grip", "Damage": 1, "TotalAmmunition": 10})");
    WriteFile(content / "assets/attachments/Skin_A.json",
              R"({"$type": "AttachmentSkinData", "Type": "Skin", "SkinTexture": "skins/a"})");
    // The five tiers have indexes 0 to 4. With Scope_A equipped from the start, tier 0 composes to
    // 10 + 5 = 15 damage. At tier 2 the reward Scope_B makes it 30 - 2 = 28. Many expected numbers
    // in the tests rest on these values.
    WriteFile(content / "assets/weapons/Gun.json",
              R"({"$type": "WeaponData", "Class": "Rifle", "DisplayName": "Gun", "UniqueName": "Gun", "Price": 100,
                  "Stats": [)" + Tier(10, 0) + "," + Tier(20, 10) + "," + Tier(30, 20) + "," + Tier(40, 30) + "," + Tier(50, 40) +
                  R"(], "StatsReward": [{"m_UnlockAtTier": 2, "m_AttachmentData": "Scope_B"}],
                  "m_AvailableAttachmentType": ["Scope", "Grip"],
                  "m_AttachmentCompatibilities": [
                    {"AttachmentData": "Scope_A", "InitiallyUnlocked": true, "InitiallyEquipped": true},
                    {"AttachmentData": "Scope_B"},
                    {"AttachmentData": "Grip_A", "InitiallyUnlocked": true},
                    {"AttachmentData": "Skin_A"}]})");
    WriteFile(content / "assets/currencies/HeroCards.json", R"({"$type": "Currency", "Label": "HeroCards"})");
    WriteFile(content / "assets/skins/Hero_Basic.json", R"({"$type": "PlayerSkin", "UniqId": "hero_basic", "InitiallyUnlocked": true})");
    WriteFile(content / "assets/skins/Hero_Gold.json", R"({"$type": "PlayerSkin", "UniqId": "hero_gold"})");
    WriteFile(content / "assets/characters/Hero.json",
              R"({"$type": "PlayerData", "UniqueName": "Hero", "TotalCardsNeededToUnlock": 10, "m_Cards": "HeroCards",
                  "DefaultSkin": "Hero_Basic", "Skins": ["Hero_Basic", "Hero_Gold"],
                  "Stats": [{"Health": 100, "Price": 0}, {"Health": 110, "Price": 50}, {"Health": 120, "Price": 80}]})");
}

ProgressionTest::ProgressionTest() {
    Dorvane::RegisterProgressionTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests that run at the same time in separate
    // folders. A leftover folder of the same name is deleted next, so no old asset or cache can
    // leak in.
    folder = std::filesystem::temp_directory_path() /
             ("dorvane-progression-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    contentFolder = folder / "content";
    WriteFixtureContent(contentFolder);
    // The links receive pointers to members of this fixture, so they are valid only while it
    // lives.
    engine::PlayerPrefs::SetStore(&store);
    Dorvane::ProgressionLinks::SetAnalytics(&analytics);
    Dorvane::ProgressionLinks::SetRewardRecorder(&rewards);
}

ProgressionTest::~ProgressionTest() {
    // The assets go while the store is still set. The global pointer is then cleared before the
    // store member itself is destroyed, which happens after this body.
    ownedWorld.reset();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::ResetAllStatics();
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing, since an exception leaving
    // a destructor would end the whole test run. Only the temporary folder is deleted, so the
    // game's own content stays when a test uses it.
    std::filesystem::remove_all(folder, ec);
}

void ProgressionTest::Write(const std::string& relative, const std::string& text) { WriteFile(contentFolder / relative, text); }

engine::AssetSystem& ProgressionTest::Assets() {
    // The world owns the asset system and this class keeps only a plain pointer. The cache sits in
    // the temporary folder even when the content is the game's own.
    if (!assetSystem) {
        ownedWorld = std::make_unique<engine::World>();
        engine::AssetSettings settings;
        settings.contentFolder = contentFolder;
        settings.cacheFolder = folder / "cache";
        assetSystem = &ownedWorld->AddSystem<engine::AssetSystem>(*ownedWorld, settings);
    }
    return *assetSystem;
}

void ProgressionTest::Restart() {
    ownedWorld.reset();
    // The system died with its world. Clearing the pointer makes the next Assets() call create a
    // new one, and references returned by Get() before this are no longer valid.
    assetSystem = nullptr;
    engine::PlayerPrefs::Save();
}

}  // namespace progression_test
