#pragma once
// The player's progression through the missions: the level list (through its LevelCollection), the
// current level, the saved completed-level count ("TotalLevelCompletedKey"), the world of a level and its
// enemy multipliers, the requests to load a mission or the main menu, and the three level events. It
// times the running mission and its rooms for the analytics catalogue.
//
// The saved count never falls except through SetLevelNumber (the player's own return to an earlier
// world) and UnlockAllLevels; a replay or a skip of an earlier level leaves it as it is.
#include "engine/assets/AssetReference.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "framework/ScriptableSingletonBase.h"
#include "game/flow/LevelCollection.h"
#include "game/progression/ILevelProgress.h"
#include "game/progression/WeaponTypes.h"
#include "game/services/AnalyticsController.h"
#include "game/services/IAnalyticsLevelSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Dorvane {

class LevelManager : public KorvaKit::Utilities::ScriptableSingletonBase<LevelManager>,
                     public Analytics::IAnalyticsLevelSource,
                     public ILevelProgress {
    DORVANE_OBJECT(LevelManager, KorvaKit::Utilities::ScriptableSingletonBase<LevelManager>)

public:
    static constexpr const char* kTotalLevelCompletedKey = "TotalLevelCompletedKey";
    static constexpr const char* kSpecialMissionCheatKey = "special_mission_cheat";
    static constexpr const char* kSpecialWeaponCheatKey = "special_weapon_cheat";

    // ---- authored ----
    engine::AssetReference MainMenuScene;
    engine::AssetReference TutorialLevel;
    engine::AssetReference TutorialWorld;
    engine::AssetReference LevelUIScene;
    std::vector<std::string> m_LevelScreenShots;
    std::vector<std::int32_t> LoopIndexes;
    engine::Ref<Controllers::LevelCollection> LevelCollection;
    std::int32_t m_SkipMainMenuUntilLevelCompleted = 2;
    std::vector<std::string> Tags;
    std::string m_WorldMapEnemyImportLink;

    engine::Event<LevelManager> OnLevelStarted;
    engine::Event<LevelManager> OnLevelFailed;
    engine::Event<LevelManager> OnLevelComplete;

    // Headshots of the running mission for the level-complete report; unset until the mission's
    // objectives exist, and then the report is left out.
    static std::optional<int> (*HeadshotProgress)();

    // ---- queries ----
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    int CurrentLevelNumber() const override { return _currentLevelNumber; }
    int CurrentRoomNumber() const override { return _roomNumber; }
    int TotalLevelCompleted() const override { return _totalLevelCompletes; }
    int SkipMainMenuUntilLevelCompleted() const { return m_SkipMainMenuUntilLevelCompleted; }
    int LevelCount() const;
    const std::vector<LevelData>& AllLevelData() const;
    const std::vector<Controllers::WorldMap>& WorldMaps() const;

    void Initialize();
    // The current level's record; null when the collection is missing or empty.
    const LevelData* GetCurrentLevelData() const;
    static std::string GetProperLevelNo(int levelNumber);
    int GetWorldMapIndex(int levelIndex) const;
    const Controllers::WorldMap* GetWorldMapForLevelIndex(int levelIndex) const;
    float GetCurrentEnemyHealthMultiplier() const;
    float GetEnemyHealthMultiplierRelativeToFirstWorld() const;
    float GetCurrentEnemyDamageMultiplier() const;

    // ---- mission life ----
    void LevelStarted(Data::WeaponClass weaponClass);
    void LevelCompleted(Data::WeaponClass weaponClass);
    void LevelFailed(Analytics::AnalyticsController::FailedType failedType, Data::WeaponClass weaponClass);
    void RoomStarted();
    void RoomCompleted();
    void TutorialRoomStarted();

    // ---- progression ----
    void SetTotalLevelCompleted(int count);
    // False when the request is refused: a number outside 1..LevelCount() or a scene change already
    // running. A refused request changes nothing. Without a scene loader the level is only selected.
    bool PlayLevel(int levelNumber);
    bool ReplayCurrentLevel();
    // Hands the current level to the scene loader; false when the loader refuses it.
    bool LoadAppropriateLevel();
    void SkipLevelWithAnalytics(Data::WeaponClass weaponClass);
    void SkipCurrentLevel();
    void SetLevelNumber(int levelNumber);
    void UnlockAllLevels();
    void LoadMainMenu(bool skipTransitOut = false);
    void LoadTutorialLevel();

    // ---- authoring ----
    // Applies every world's enemy multipliers from a balancing table (header line, then one line per
    // world; column 2 health, column 6 damage). All or nothing: false with the problems when any line
    // is bad.
    bool ImportWorldMapData(const std::string& tableText, std::vector<std::string>& problems);
    // The table's (health, damage) per world; false with every problem ("line 3, column 2: ...").
    static bool ParseWorldMapTable(const std::string& tableText, std::size_t worldCount,
                                   std::vector<std::pair<float, float>>& values, std::vector<std::string>& problems);
    void SetAllReward(int start, int end, int amount);
    void SetLevelScreenShot();
    std::string PrintAllLevelMission() const;
    void ResetForEditor();

    // ILevelProgress
    std::optional<Data::WeaponClass> CurrentLevelFirstWeaponClass() const override;
    float EnemyHealthMultiplierRelativeToFirstWorld() const override { return GetEnemyHealthMultiplierRelativeToFirstWorld(); }
    // IAnalyticsLevelSource
    std::vector<Data::WeaponClass> CurrentLevelWeaponClasses() const override;

    void OnEnable() override;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<LevelManager>& t);

private:
    struct Selection {
        int index;
        int number;
        int totalCompleted;
    };
    Selection CurrentSelection() const;
    void Restore(const Selection& selection);
    void RemoveBonusLevelCheat();
    void RemoveSpecialWeaponCheat();
    double Now() const;
    static int RoundedSeconds(double seconds);
    static float UsableHealthMultiplier(const Controllers::WorldMap& world);

    int _totalLevelCompletes = 0;
    int _currentLevelIndex = 0;
    int _currentLevelNumber = 0;
    int _roomNumber = 0;
    double _roomStartedTime = 0.0;
    double _levelStartedTime = 0.0;
};

}  // namespace Dorvane
