#pragma once
// The mission scene's own authority: starts the mission, keeps its enemy totals, turns room starts and
// completions into events, completes or fails the mission exactly once, revives a failed mission and
// switches to the combat music when the first room is alerted. Outcomes go on to the level manager.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/progression/WeaponTypes.h"
#include "game/services/AnalyticsController.h"

#include <optional>
#include <string>

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane {

struct LevelData;

class LevelController : public engine::Component {
    DORVANE_OBJECT(LevelController, engine::Component)

public:
    using FailedType = Analytics::AnalyticsController::FailedType;

    bool IsTutorialLevel = false;

    engine::Event<LevelController> OnMissionStarted;
    engine::Event<LevelController> OnMissionCompleted;
    engine::Event<LevelController> OnMissionFailed;
    engine::Event<LevelController> OnMissionRevived;
    engine::Event<LevelController, Environment::Room&> OnRoomStarted;
    engine::Event<LevelController, Environment::Room&> OnRoomCompleted;
    // Raised whenever TotalDeadEnemy grows, so a cleared last room can look again.
    engine::Event<LevelController> OnTotalDeadEnemyChanged;

    bool m_AutoStartMission = true;
    float m_StartMissionAfter = 0.25f;  // seconds of scaled time, when no transition runs
    int TotalEnemy = 0;
    int TotalDeadEnemy = 0;
    std::string m_PreCombatPlaylist;
    std::string m_CombatPlaylist;

    static void Reflect(engine::TypeBuilder<LevelController>& t);

    // The controller of the loaded mission scene, or null.
    static LevelController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsMissionStarted() const { return isMissionStarted; }
    bool IsMissionFailed() const { return _isMissionFailed; }
    bool IsMissionComplete() const { return _isMissionComplete; }
    const LevelData* GetLevelData() const { return levelData; }
    // Why the mission was last lost, once it has been.
    std::optional<FailedType> LastFailedType() const { return lastFailedType; }

    void StartMission();
    // A panel that starts the mission itself (the mission-start panel) holds the automatic start back.
    void HoldAutoStart();
    void TutorialMissionStarted();
    void TutorialMissionComplete(int playTime);
    void MissionComplete();
    void MissionFailed(FailedType failedType);
    void MissionRevived();
    void RoomReached(Environment::Room& room);
    void RoomCompleted(Environment::Room& room);
    void StopCombatPlayList();
    void RoomGotAlerted();
    // One more dead character of the mission's rooms.
    void AddDeadEnemy();

    // The class of the player's equipped weapon (Pistol when there is no player or weapon).
    Data::WeaponClass EquippedWeaponClass() const;

private:
    void StartCombatPlayList();
    void FadeOutPreCombatPlayList();

    bool isMissionStarted = false;
    bool missionStartRaised = false;
    bool _isMissionFailed = false;
    bool _isMissionComplete = false;
    // A completion that arrived while the mission was failed; a revive lets it through.
    bool completionHeldBack = false;
    bool _isAlerted = false;
    std::optional<FailedType> lastFailedType;
    const LevelData* levelData = nullptr;
    engine::Tween autoStart;
    engine::Subscription transitionIn;
    engine::Subscription roomAlerted;
};

}  // namespace Dorvane
