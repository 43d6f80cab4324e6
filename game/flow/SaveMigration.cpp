/*
 * Moves a save from the old level numbering to the new one inside the preference store. Run first
 * settles the version, then checks the type of each value it may touch, and only then writes, so a
 * refused save is left unchanged. The counts and level numbers are raised in place, while
 * challenges move to new keys because the level index is part of the key. The version is written
 * last and turns later runs into a no-op.
 */
#include "game/flow/SaveMigration.h"

#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/services/AnalyticsController.h"

#include <climits>
#include <vector>

namespace Dorvane {

namespace {

constexpr const char* kTutorialCompletedKey = "Tutorialcompleted";
constexpr int kChallengePositions = 3;

// An int key reads as the caller's default when it holds a float or a string.
bool HoldsInt(const engine::PreferenceStore& store, const std::string& key) {
    // Two different defaults are needed because the store returns the default for a value of
    // another type. A stored INT_MIN fails the first test but passes the second; a string returns
    // both defaults and fails both.
    return store.GetInt(key, INT_MIN) != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX;
}

// The level-numbered keys a version-1 save may hold, challenge keys aside.
std::vector<std::string> NumberedKeys() {
    return {LevelManager::kTotalLevelCompletedKey, Analytics::AnalyticsController::LAST_PLAYED_LEVEL_NUMBER,
            SaveMigration::kArmoryLastShownKey};
}

std::string ChallengeKey(int levelIndex, int position) { return Objectives::ObjectiveManager::ObjectiveSaveKey(levelIndex, position); }

// With no progress at all, this probes each of the 3000 challenge keys (1000 indices with 3
// positions) before it returns false.
bool HoldsProgress(const engine::PreferenceStore& store) {
    for (const std::string& key : NumberedKeys())
        if (store.HasKey(key)) return true;
    if (store.HasKey(kTutorialCompletedKey)) return true;
    for (int index = 0; index < SaveMigration::kMaxLevelIndex; ++index)
        for (int position = 0; position < kChallengePositions; ++position)
            if (store.HasKey(ChallengeKey(index, position))) return true;
    return false;
}

// The first key whose value the game never writes there, or empty.
std::string FirstBadValue(const engine::PreferenceStore& store) {
    std::vector<std::string> keys = NumberedKeys();
    keys.emplace_back(kTutorialCompletedKey);
    for (int index = 0; index < SaveMigration::kMaxLevelIndex; ++index)
        for (int position = 0; position < kChallengePositions; ++position) keys.push_back(ChallengeKey(index, position));
    // A missing key is fine; only one that is present with another type counts as bad.
    for (const std::string& key : keys)
        if (store.HasKey(key) && !HoldsInt(store, key)) return key;
    return {};
}

void ShiftLevelNumber(engine::PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return;
    const int number = store.GetInt(key, 0);
    if (number >= 1) store.SetInt(key, number + 1);  // -1 and 0 stand for none
}

// Only builds and logs the error; the store is const here, so nothing can be changed on this path.
SaveMigration::Result Refuse(const engine::PreferenceStore& store, const std::string& key, const std::string& what) {
    const std::string file = store.Status().file.empty() ? std::string("the saved progress") : store.Status().file;
    SaveMigration::Result result;
    result.error = file + ": " + key + ": " + what + "; the progress is kept as it is, not renumbered for the tutorial";
    engine::log::Error("{}", result.error);
    return result;
}

}  // namespace

SaveMigration::Result SaveMigration::Run(engine::PreferenceStore& store) {
    int version = 1;
    if (store.HasKey(kVersionKey)) {
        if (!HoldsInt(store, kVersionKey)) return Refuse(store, kVersionKey, "not a number");
        version = store.GetInt(kVersionKey, 1);
        if (version > kCurrentVersion)
            return Refuse(store, kVersionKey, std::to_string(version) + ", newer than this game's " + std::to_string(kCurrentVersion));
        if (version < 1) return Refuse(store, kVersionKey, std::to_string(version) + ", not a version");
        // Without this return a second run would raise every number again.
        if (version == kCurrentVersion) return {};
    } else if (!HoldsProgress(store)) {
        store.SetInt(kVersionKey, kCurrentVersion);  // a fresh save: nothing to move
        return {};
    }
    // Has to come before the first write, as nothing below can be rolled back.
    if (const std::string bad = FirstBadValue(store); !bad.empty()) return Refuse(store, bad, "not a number");

    // Version 1 to 2: the tutorial takes level 1.
    const std::string count = LevelManager::kTotalLevelCompletedKey;
    // A count of 4 becomes 5. A count of 0 becomes 1 if the tutorial was completed and otherwise
    // stays 0, and a negative count is left alone.
    const int completed = store.GetInt(count, 0);
    if (completed >= 1) store.SetInt(count, completed + 1);
    else if (completed == 0 && store.GetInt(kTutorialCompletedKey, 0) > 0) store.SetInt(count, 1);
    ShiftLevelNumber(store, Analytics::AnalyticsController::LAST_PLAYED_LEVEL_NUMBER);
    ShiftLevelNumber(store, kArmoryLastShownKey);
    // From the highest index down, so no key is overwritten before it moved.
    for (int index = kMaxLevelIndex - 1; index >= 0; --index)
        for (int position = 0; position < kChallengePositions; ++position) {
            const std::string from = ChallengeKey(index, position);
            if (!store.HasKey(from)) continue;
            // With indices 0 and 1 stored, 1 goes to 2 and is deleted, then 0 goes to 1. A level
            // without a stored challenge leaves no key behind at its new index.
            store.SetInt(ChallengeKey(index + 1, position), store.GetInt(from, 0));
            store.DeleteKey(from);
        }
    store.SetInt(kVersionKey, kCurrentVersion);
    // A failed write does not undo the changes in the store, so the result still says migrated.
    if (!store.Save()) engine::log::Warning("SaveMigration: the renumbered progress is not on disk yet; the next save writes it");
    Result result;
    result.migrated = true;
    engine::log::Info("SaveMigration: saved progress renumbered for the tutorial as level 1 ({} missions done -> count {})", completed,
                      store.GetInt(count, 0));
    return result;
}

}  // namespace Dorvane
