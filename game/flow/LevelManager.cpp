/*
 * Keeps three linked counters: the current level's index, its number (index plus 1) and how many
 * levels are completed. Initialize derives them from the saved count, PlayLevel and
 * ReplayCurrentLevel choose a level and hand it to the scene loader, and the mission calls then
 * report to analytics, raise events and move the counters on. Analytics and event listeners can
 * query this object while they are being called, so the order of reporting and counting matters
 * throughout. The last part holds authoring helpers that edit the level collection directly.
 */
#include "game/flow/LevelManager.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/SaveMigration.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/BalancingTableNumber.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/RemoteConfigValues.h"
#include "game/services/SettingsUI.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Dorvane {

using Analytics::AnalyticsController;
using Controllers::WorldMap;

std::optional<int> (*LevelManager::HeadshotProgress)() = nullptr;

namespace {

// The hook is static and OnDisable does not touch it, so its reset is registered here.
const engine::StaticResetRegistration kReset{"Dorvane.LevelManager.HeadshotProgress", [] { LevelManager::HeadshotProgress = nullptr; }};

// These outlive any call, so AllLevelData and WorldMaps can return a reference even when no
// collection is set.
const std::vector<LevelData> kNoLevels;
const std::vector<WorldMap> kNoWorlds;

// Challenges of a level stored as completed ("obj_<index>_<position>" = 1, positions 0..2).
int ObjectiveCompletedCount(int levelIndex) {
    int count = 0;
    // Keys use the zero-based index, not the level number: index 4 reads obj_4_0, obj_4_1 and
    // obj_4_2. A missing key reads as 0 and does not count.
    for (int position = 0; position < 3; ++position)
        if (engine::PlayerPrefs::GetInt("obj_" + std::to_string(levelIndex) + "_" + std::to_string(position), 0) == 1) ++count;
    return count;
}

}  // namespace

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.Field("MainMenuScene", &LevelManager::MainMenuScene);
    t.Field("TutorialLevel", &LevelManager::TutorialLevel);
    t.Field("TutorialWorld", &LevelManager::TutorialWorld);
    t.Field("LevelUIScene", &LevelManager::LevelUIScene);
    t.Field("m_LevelScreenShots", &LevelManager::m_LevelScreenShots);
    t.Field("LoopIndexes", &LevelManager::LoopIndexes);
    t.Field("LevelCollection", &LevelManager::LevelCollection);
    t.Field("m_SkipMainMenuUntilLevelCompleted", &LevelManager::m_SkipMainMenuUntilLevelCompleted);
    t.Field("Tags", &LevelManager::Tags);
    t.Field("m_WorldMapEnemyImportLink", &LevelManager::m_WorldMapEnemyImportLink);
}

// ---- life ----

void LevelManager::CheckContent(std::vector<engine::ContentError>& problems) const {
    if (!LevelCollection) problems.push_back(Problem("LevelCollection", "not set; the game has no level"));
    if (!MainMenuScene.IsSet()) problems.push_back(Problem("MainMenuScene", "not set; the main menu cannot open"));
}

void LevelManager::OnEnable() {
    InitializeSingletonRuntime(this);
    // The counters are loaded before this object is handed out as a level source, so the first
    // reader sees the saved progress and not the member defaults, where the level number is 0.
    Initialize();
    AnalyticsController::SetLevelSource(this);
    // The settings panel's pause variant restarts the mission or goes home through the level flow.
    UI::SettingsUI::ReplayCurrentLevel = [this] { ReplayCurrentLevel(); };
    UI::SettingsUI::LoadMainMenu = [this] { LoadMainMenu(); };
    UI::SettingsUI::CurrentLevelNumber = [this] { return _currentLevelNumber; };
    ProgressionLinks::SetLevelProgress(this);
}

void LevelManager::OnDisable() {
    AnalyticsController::RemoveLevelSource(this);
    // These callbacks capture this, so they must not outlive the object's enabled time.
    UI::SettingsUI::ReplayCurrentLevel = nullptr;
    UI::SettingsUI::LoadMainMenu = nullptr;
    UI::SettingsUI::CurrentLevelNumber = nullptr;
    // The class has several bases; the cast says that it is the ILevelProgress role being
    // withdrawn.
    ProgressionLinks::Remove(static_cast<const ILevelProgress*>(this));
    ScriptableSingletonBase::OnDisable();
}

void LevelManager::Initialize() {
    // Saves of the numbering before the tutorial was level 1 are renumbered before anything reads them.
    SaveMigration::Run(engine::PlayerPrefs::Store());
    const int saved = engine::PlayerPrefs::GetInt(kTotalLevelCompletedKey, 0);
    if (saved < 0) engine::log::Warning("LevelManager: saved {} is {}; read as 0", kTotalLevelCompletedKey, saved);
    _totalLevelCompletes = std::max(saved, 0);
    // Kept as saved (a longer collection may come back), but never past the last level.
    if (LevelCount() > 0 && _totalLevelCompletes > LevelCount()) {
        engine::log::Warning("LevelManager: saved {} is {}, above the {} levels; read as {}", kTotalLevelCompletedKey, saved, LevelCount(),
                             LevelCount());
        // Only the value in memory is lowered; the stored one stays until the next
        // SetTotalLevelCompleted.
        _totalLevelCompletes = LevelCount();
    }
    // The current level is the one after the last completed. With 30 levels, 4 completed gives
    // number 5, and 30 completed gives min(31, 30) = 30. The outer max covers an empty collection,
    // where the number becomes 1 and the index 0 although there is no level to fetch.
    _currentLevelNumber = std::max(std::min(_totalLevelCompletes + 1, LevelCount()), 1);
    _currentLevelIndex = _currentLevelNumber - 1;
}

// ---- queries ----

int LevelManager::LevelCount() const { return static_cast<int>(AllLevelData().size()); }

const std::vector<LevelData>& LevelManager::AllLevelData() const { return LevelCollection ? LevelCollection->Levels : kNoLevels; }

const std::vector<WorldMap>& LevelManager::WorldMaps() const { return LevelCollection ? LevelCollection->WorldMaps : kNoWorlds; }

const LevelData* LevelManager::GetCurrentLevelData() const {
    const auto& levels = AllLevelData();
    // With an empty collection the index is 0 and still out of range, so callers have to handle
    // null. The returned pointer points into the collection's vector and is valid only while that
    // list is not resized.
    if (_currentLevelIndex < 0 || _currentLevelIndex >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(_currentLevelIndex)];
}

std::string LevelManager::GetProperLevelNo(int levelNumber) {
    // Pads to two digits: 7 gives "07", 12 gives "12".
    return (levelNumber <= 9 ? "0" : "") + std::to_string(levelNumber);
}

// Adds up the worlds' level counts until the sum passes the zero-based index. With worlds of 10
// and 15 levels, index 9 is in world 0 (10 > 9), while index 10 is in world 1 (10 is not greater
// than 10, 25 is). An index past the last world falls back to world 0.
int LevelManager::GetWorldMapIndex(int levelIndex) const {
    int sum = 0;
    const auto& worlds = WorldMaps();
    for (std::size_t k = 0; k < worlds.size(); ++k) {
        sum += worlds[k].LevelCount;
        if (sum > levelIndex) return static_cast<int>(k);
    }
    return 0;
}

// Same walk as GetWorldMapIndex, but an index past the last world gives null, so the caller can
// tell that no world matched.
const WorldMap* LevelManager::GetWorldMapForLevelIndex(int levelIndex) const {
    int sum = 0;
    for (const WorldMap& world : WorldMaps()) {
        sum += world.LevelCount;
        if (sum > levelIndex) return &world;
    }
    return nullptr;
}

float LevelManager::UsableHealthMultiplier(const WorldMap& world) {
    // An unset (0) or broken multiplier would give enemies no health; the load has logged it.
    const float m = world.EnemyHealthMultiplier;
    // The comparison is false for NaN as well as for zero and negatives; isfinite turns away
    // infinity. The result is therefore above zero, which
    // GetEnemyHealthMultiplierRelativeToFirstWorld needs for its division.
    return m > 0.0f && std::isfinite(m) ? m : 1.0f;
}

float LevelManager::GetCurrentEnemyHealthMultiplier() const {
    const auto& worlds = WorldMaps();
    if (worlds.empty()) return 1.0f;
    const int k = GetWorldMapIndex(_currentLevelIndex);
    const float m = UsableHealthMultiplier(worlds[static_cast<std::size_t>(k)]);
    // The first world uses its authored value alone; the remote factor applies from the second
    // world on. An authored 1.5 with a remote 1.2 gives 1.8 there, and 1.5 when no remote values
    // exist.
    if (k == 0) return m;
    const RemoteConfigValues* remote = RemoteConfigValues::Instance;
    return m * (remote ? remote->EnemyHealthMultiplier : 1.0f);
}

float LevelManager::GetEnemyHealthMultiplierRelativeToFirstWorld() const {
    const auto& worlds = WorldMaps();
    if (worlds.empty()) return 1.0f;
    // In the first world both sides are the same value, so the ratio is 1. A current multiplier of
    // 3.0 over a first world of 2.0 gives 1.5.
    return GetCurrentEnemyHealthMultiplier() / UsableHealthMultiplier(worlds.front());
}

float LevelManager::GetCurrentEnemyDamageMultiplier() const {
    const WorldMap* world = GetWorldMapForLevelIndex(_currentLevelIndex);
    return world ? world->EnemyDamageMultiplier : 1.0f;
}

std::optional<Data::WeaponClass> LevelManager::CurrentLevelFirstWeaponClass() const {
    const LevelData* level = GetCurrentLevelData();
    if (!level || level->WeaponClasses.empty()) return std::nullopt;
    return level->WeaponClasses.front();
}

std::vector<Data::WeaponClass> LevelManager::CurrentLevelWeaponClasses() const {
    const LevelData* level = GetCurrentLevelData();
    return level ? level->WeaponClasses : std::vector<Data::WeaponClass>{};
}

// ---- mission life ----

double LevelManager::Now() const {
    engine::World* world = engine::World::CurrentOrNull();
    // Unscaled time keeps the reported durations independent of the game's time scale. Without a
    // world the clock reads 0.
    return world ? world->GetTime().UnscaledTime() : 0.0;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int LevelManager::RoundedSeconds(double seconds) { return static_cast<int>(std::nearbyint(seconds)); }

void LevelManager::LevelStarted(Data::WeaponClass weaponClass) {
    RemoveBonusLevelCheat();
    _levelStartedTime = Now();
    // RoomStarted adds 1 before it reports, so the mission's first room is number 1.
    _roomNumber = 0;
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->LevelStarted(weaponClass);
    OnLevelStarted.Raise();
}

// The reports, the two preference flags and OnLevelComplete all come before the counters move,
// because each of them refers to the level just finished. Code that needs the finished level's
// number must run before the advance, or keep its own copy.
void LevelManager::LevelCompleted(Data::WeaponClass weaponClass) {
    const int playTime = RoundedSeconds(Now() - _levelStartedTime);
    if (AnalyticsController* analytics = AnalyticsController::Instance) {
        analytics->LevelCompleted(playTime, weaponClass);
        if (HeadshotProgress)
            if (const std::optional<int> headshots = HeadshotProgress())
                analytics->TrackHeadshotCompleted(_currentLevelNumber, *headshots);
    }
    RemoveBonusLevelCheat();
    RemoveSpecialWeaponCheat();
    OnLevelComplete.Raise();
    // Only a level not yet counted raises the total. Finishing level 5 with 4 completed saves 5
    // and moves to level 6; replaying level 2 with 7 completed leaves 7 and moves to level 3.
    // After the last level the number stays at LevelCount().
    if (_totalLevelCompletes < _currentLevelNumber) SetTotalLevelCompleted(_totalLevelCompletes + 1);
    _currentLevelNumber = std::min(_currentLevelNumber + 1, LevelCount());
    _currentLevelIndex = _currentLevelNumber - 1;
    _roomNumber = 0;
}

void LevelManager::LevelFailed(AnalyticsController::FailedType failedType, Data::WeaponClass weaponClass) {
    // Listeners run before the times are taken and before analytics hears of the failure. The
    // level counters do not move, so the same level stays selected for another try.
    OnLevelFailed.Raise();
    const int roomTime = RoundedSeconds(Now() - _roomStartedTime);
    const int levelTime = RoundedSeconds(Now() - _levelStartedTime);
    if (AnalyticsController* analytics = AnalyticsController::Instance) {
        analytics->RoomFailed(roomTime, failedType);
        analytics->LevelFailed(levelTime, weaponClass);
    }
    // Cleared only after both reports, so that the failed room's number can still be read during
    // them.
    _roomNumber = 0;
}

void LevelManager::RoomStarted() {
    _roomStartedTime = Now();
    // Counted before the report, so analytics already sees the new room. RoomCompleted leaves the
    // number alone; the next start moves it.
    ++_roomNumber;
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->RoomStarted();
}

void LevelManager::RoomCompleted() {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->RoomCompleted(RoundedSeconds(Now() - _roomStartedTime));
}

void LevelManager::TutorialRoomStarted() {
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->TutorialRoomStarted();
}

void LevelManager::RemoveBonusLevelCheat() {
    const LevelData* level = GetCurrentLevelData();
    // Nothing is deleted here: the flag is set to 1, and only when the current level is a bonus
    // level. It looks at the current index, so LevelCompleted has to call it before moving on.
    if (level && level->IsBonusLevel) engine::PlayerPrefs::SetInt(kSpecialMissionCheatKey, 1);
}

void LevelManager::RemoveSpecialWeaponCheat() {
    const LevelData* level = GetCurrentLevelData();
    // Depends on the current index in the same way, but is called on completion only, so starting
    // a special weapon level does not set the flag.
    if (level && level->HasSpecialWeapon()) engine::PlayerPrefs::SetInt(kSpecialWeaponCheatKey, 1);
}

// ---- progression ----

void LevelManager::SetTotalLevelCompleted(int count) {
    // Writes memory and preferences together and accepts a lower count too; callers that must not
    // lose progress compare first.
    _totalLevelCompletes = count;
    engine::PlayerPrefs::SetInt(kTotalLevelCompletedKey, count);
}

bool LevelManager::PlayLevel(int levelNumber) {
    if (levelNumber < 1 || levelNumber > LevelCount()) {
        engine::log::Error("LevelManager: there is no level {} (levels 1 to {})", levelNumber, LevelCount());
        return false;
    }
    // The selection has to change before the load, since LoadAppropriateLevel looks the level up
    // by the current index. The old values are kept for a refusal.
    const Selection before = CurrentSelection();
    _currentLevelIndex = levelNumber - 1;
    _currentLevelNumber = levelNumber;
    // Choosing a level counts those before it as completed, but never lowers the total:
    // PlayLevel(5) with 2 completed gives 4, with 8 completed it stays 8. This is in memory only;
    // the save happens when a level is completed or skipped.
    _totalLevelCompletes = std::max(_totalLevelCompletes, levelNumber - 1);
    if (LoadAppropriateLevel()) return true;
    // The running load goes on with the level it was asked for; this request leaves no trace.
    Restore(before);
    return false;
}

bool LevelManager::ReplayCurrentLevel() {
    const Selection before = CurrentSelection();
    // The index decides which level is loaded, and the number is brought back in line with it.
    // During a mission that is the running level; once LevelCompleted has advanced the index, it
    // is the following one.
    _currentLevelNumber = _currentLevelIndex + 1;
    if (LoadAppropriateLevel()) return true;
    Restore(before);
    return false;
}

bool LevelManager::LoadAppropriateLevel() {
    const LevelData* level = GetCurrentLevelData();
    if (!level) {
        engine::log::Error("LevelManager: no level at index {}", _currentLevelIndex);
        return false;
    }
    SceneLoader* loader = SceneLoader::Instance;
    if (!loader) {
        // Without scenes (the counters' own tests, tools) the selection is all there is to do.
        engine::log::Error("LevelManager: no scene loader to load level {}", level->Number);
        // True makes PlayLevel and ReplayCurrentLevel keep the new selection instead of restoring
        // the old one.
        return true;
    }
    // Checked before the replay report below, so a request refused for this reason is not reported
    // as a replay.
    if (loader->IsLoading()) {
        engine::log::Warning("LevelManager: level {} refused, a scene change is already running", level->Number);
        return false;
    }
    // An index below the total means the level was completed before. Index 2 with 5 completed and
    // two of its three challenges done counts as a replay for the missing one; with three done it
    // is not reported.
    if (_currentLevelIndex < _totalLevelCompletes && ObjectiveCompletedCount(_currentLevelIndex) <= 2)
        if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->ReplayingForObjective();
    return loader->LoadLevel(level->WorldSceneRef, level->PrimarySceneRef);
}

LevelManager::Selection LevelManager::CurrentSelection() const {
    return {_currentLevelIndex, _currentLevelNumber, _totalLevelCompletes};
}

void LevelManager::Restore(const Selection& selection) {
    // Restoring memory is enough, because neither PlayLevel nor ReplayCurrentLevel writes
    // preferences before the load is accepted.
    _currentLevelIndex = selection.index;
    _currentLevelNumber = selection.number;
    _totalLevelCompletes = selection.totalCompleted;
}

void LevelManager::SkipLevelWithAnalytics(Data::WeaponClass weaponClass) {
    // Reported first, while the current level is still the one being skipped.
    if (AnalyticsController* analytics = AnalyticsController::Instance) analytics->LevelSkipped(weaponClass);
    SkipCurrentLevel();
}

// Advances like LevelCompleted, but raises no event, sets no flag and leaves the room number and
// times as they are.
void LevelManager::SkipCurrentLevel() {
    if (_totalLevelCompletes < _currentLevelNumber) SetTotalLevelCompleted(_totalLevelCompletes + 1);
    _currentLevelNumber = std::min(_currentLevelNumber + 1, LevelCount());
    _currentLevelIndex = _currentLevelNumber - 1;
    // Makes sure every level before the new current one counts as completed. The max protects
    // earlier progress: skipping level 2 with 7 completed gives index 2, and max(7, 2) keeps 7.
    SetTotalLevelCompleted(std::max(_totalLevelCompletes, _currentLevelIndex));
}

void LevelManager::SetLevelNumber(int levelNumber) {
    _currentLevelIndex = levelNumber - 1;
    _currentLevelNumber = levelNumber;
    // Unlike PlayLevel this can lower the saved total: SetLevelNumber(3) with 8 completed saves 2.
    // The number is not checked, so callers must pass one from 1 to LevelCount().
    SetTotalLevelCompleted(levelNumber - 1);
}

void LevelManager::UnlockAllLevels() {
    // One less than the level count opens the last level without marking it completed: 30 levels
    // give a total of 29, index 29 and number 30.
    SetTotalLevelCompleted(LevelCount() - 1);
    _currentLevelIndex = _totalLevelCompletes;
    _currentLevelNumber = _totalLevelCompletes + 1;
}

void LevelManager::LoadMainMenu(bool) {
    if (SceneLoader* loader = SceneLoader::Instance) loader->LoadLevel(MainMenuScene);
    else engine::log::Error("LevelManager: no scene loader to open the main menu");
}

void LevelManager::LoadTutorialLevel() {
    // The world scene goes first and the mission scene second, the same order as in
    // LoadAppropriateLevel.
    if (SceneLoader* loader = SceneLoader::Instance) loader->LoadLevel(TutorialWorld, TutorialLevel);
}

// ---- authoring ----

bool LevelManager::ParseWorldMapTable(const std::string& tableText, std::size_t worldCount,
                                      std::vector<std::pair<float, float>>& values, std::vector<std::string>& problems) {
    values.clear();
    problems.clear();
    std::vector<std::string> lines;
    std::stringstream in(tableText);
    for (std::string line; std::getline(in, line);) {
        // getline splits at the newline only, so a table with Windows line ends would keep a
        // carriage return in each row's last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    for (std::size_t k = 0; k < worldCount; ++k) {
        const std::size_t lineNo = k + 1;  // line 0 is the header
        const std::string at = "line " + std::to_string(lineNo + 1);
        if (lineNo >= lines.size()) {
            problems.push_back(at + ": missing (world " + std::to_string(k) + ")");
            // No pair is added for a missing line, so values can be shorter than worldCount; it
            // may be indexed by world only when the function returns true.
            continue;
        }
        std::vector<std::string> columns;
        std::stringstream row(lines[lineNo]);
        // Two tabs in a row give an empty cell, which keeps the later columns in their places.
        for (std::string cell; std::getline(row, cell, '\t');) columns.push_back(cell);
        auto parse = [&](std::size_t column, float& out) {
            const std::string where = at + ", column " + std::to_string(column);
            if (column >= columns.size()) {
                problems.push_back(where + ": missing");
                return;
            }
            // The number rule every balancing table shares (no hex, one sign, checked as a float).
            const Data::TableFloatResult read = Data::ParseTableFloat(columns[column], 0.0f, true);
            if (read.value)
                out = *read.value;
            else
                problems.push_back(where + ": " + read.problem);
        };
        float health = 0.0f, damage = 0.0f;
        parse(2, health);
        parse(6, damage);
        // A cell that failed to parse leaves its 0 here, and the loop goes on so that one pass
        // collects the problems of every row.
        values.emplace_back(health, damage);
    }
    return problems.empty();
}

bool LevelManager::ImportWorldMapData(const std::string& tableText, std::vector<std::string>& problems) {
    problems.clear();
    if (!LevelCollection) {
        problems.push_back("LevelCollection: not set");
        return false;
    }
    auto& worlds = LevelCollection->WorldMaps;
    std::vector<std::pair<float, float>> values;
    // The whole table is parsed before any world is changed, so a bad line leaves the collection
    // as it was. Success also means one pair per world, which the loop below relies on.
    if (!ParseWorldMapTable(tableText, worlds.size(), values, problems)) return false;
    for (std::size_t k = 0; k < worlds.size(); ++k) worlds[k].SetEnemyData(values[k].first, values[k].second);
    return true;
}

void LevelManager::SetAllReward(int start, int end, int amount) {
    if (!LevelCollection) return;
    // Matches the level's Number, not its position, with both ends included: 3 to 5 changes levels
    // 3, 4 and 5. A start above the end changes nothing.
    for (LevelData& level : LevelCollection->Levels)
        if (level.Number >= start && level.Number <= end) level.RewardAmount = amount;
}

void LevelManager::SetLevelScreenShot() {
    if (!LevelCollection) return;
    auto& levels = LevelCollection->Levels;
    std::size_t next = 0;
    // Starts at index 1, so the first level keeps its thumbnail. The separate next index advances
    // only when a picture is handed out: if level index 2 is skipped, index 1 gets the first
    // picture and index 3 the second.
    for (std::size_t i = 1; i < levels.size() && m_LevelScreenShots.size() >= i; ++i) {
        LevelData& level = levels[i];
        if (level.IsBonusLevel && level.BonusWeaponData) {
            std::string name = level.BonusWeaponData->DisplayName;
            // Lower case makes the search below ignore case. The unsigned char parameter matters
            // because tolower is undefined for negative values other than EOF.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name.find("lmg") != std::string::npos) continue;
        }
        if (next >= m_LevelScreenShots.size()) break;
        level.Thumbnail = m_LevelScreenShots[next++];
    }
}

std::string LevelManager::PrintAllLevelMission() const {
    std::string listing;
    const auto& levels = AllLevelData();
    // Lists the first 50 levels at most, one line each; a level without weapon classes ends after
    // the arrow.
    for (std::size_t i = 0; i < levels.size() && i < 50; ++i) {
        const LevelData& level = levels[i];
        const std::string weapon = level.WeaponClasses.empty() ? "" : Data::WeaponClassName(level.WeaponClasses.front());
        listing += "Level_" + std::to_string(level.Number) + "," + level.Note + " -> " + weapon + "\n";
    }
    engine::log::Info("{}", listing);
    return listing;
}

void LevelManager::ResetForEditor() {
    _roomStartedTime = 0.0;
    _levelStartedTime = 0.0;
    _totalLevelCompletes = 0;
    _currentLevelIndex = 0;
    _currentLevelNumber = 1;
    _roomNumber = 0;
    // With the key gone, Initialize reads 0 and arrives at the same state as set above. Challenge
    // results and the two cheat flags stay stored.
    engine::PlayerPrefs::DeleteKey(kTotalLevelCompletedKey);
}

}  // namespace Dorvane
