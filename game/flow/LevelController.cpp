/*
 * Runs one mission as a set of one-way flags: started, alerted, complete, and failed, which only a
 * revive clears. Each public call checks its flag, sets it and then raises the event, so a
 * listener that calls back in finds the step already taken. The level manager, analytics and
 * player are looked up at each use and skipped when absent, so the scene also runs without them.
 */
#include "game/flow/LevelController.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/SceneTransition.h"
#include "framework/VibrationController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"
#include "game/flow/SlowTimeController.h"
#include "game/services/AudioManager.h"

namespace Dorvane {

namespace {
// A local static is built on first use, so the reset registration and the first Awake can rely on
// it whatever the order of static initialisation.
engine::Ref<LevelController>& CurrentController() {
    static engine::Ref<LevelController> current;
    return current;
}
const engine::StaticResetRegistration resetInstance{"Dorvane::LevelController", [] { CurrentController().Reset(); }};

Analytics::AnalyticsController* AnalyticsCatalogue() { return Analytics::AnalyticsController::Instance; }
LevelManager* Levels() { return LevelManager::Instance; }
}  // namespace

void LevelController::Reflect(engine::TypeBuilder<LevelController>& t) {
    t.Field("IsTutorialLevel", &LevelController::IsTutorialLevel);
    t.Field("m_AutoStartMission", &LevelController::m_AutoStartMission);
    t.Field("m_StartMissionAfter", &LevelController::m_StartMissionAfter);
    t.Field("m_PreCombatPlaylist", &LevelController::m_PreCombatPlaylist);
    t.Field("m_CombatPlaylist", &LevelController::m_CombatPlaylist);
}

LevelController* LevelController::Instance() { return CurrentController().Get(); }

void LevelController::Awake() {
    // The latest controller to wake takes the slot, even if an earlier one still holds it.
    CurrentController().Reset(this);
    // Slow motion left over from an earlier scene would otherwise carry into this mission and
    // stretch the start delay, which runs on scaled time.
    GetWorld().GetTime().SetTimeScale(1.0f);
    Utilities::SlowTimeController::ResetActive();
    TotalEnemy = 0;
    TotalDeadEnemy = 0;
    if (LevelManager* levels = Levels()) levelData = levels->GetCurrentLevelData();
}

// The mission starts itself in one of two ways: when a running scene transition has finished
// coming in, or else after m_StartMissionAfter seconds. Only one of them is armed.
void LevelController::Start() {
    if (!m_AutoStartMission) return;
    auto* transition = KorvaKit::SceneLoading::SceneTransition::Instance;
    if (transition && KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting) {
        transitionIn = transition->OnSceneTransitionInCompleted.Subscribe([this] {
            transitionIn.Reset();
            StartMission();
        });
        return;
    }
    autoStart = engine::Tweens::DelayedCall(m_StartMissionAfter, [this] { StartMission(); }).SetLink(Life());
}

void LevelController::OnDestroy() {
    // A controller that has already been replaced must not clear the slot of its successor.
    if (CurrentController().Peek() == this) CurrentController().Reset();
}

void LevelController::StartMission() {
    // One start per mission: a panel's start on top of the automatic one must not start it again.
    if (missionStartRaised) return;
    missionStartRaised = true;
    isMissionStarted = true;
    // Whichever route started the mission, the pending automatic ones are dropped here.
    autoStart.Kill();
    transitionIn.Reset();
    // The level manager hears of the start before the listeners do, so what they read from it
    // already reflects the started level.
    if (LevelManager* levels = Levels()) levels->LevelStarted(EquippedWeaponClass());
    OnMissionStarted.Raise();
    // A room may already have been alerted, even by a listener of the event above; the calm music
    // must not then start over the combat music.
    if (!_isAlerted) AudioManager::StartPlaylist(m_PreCombatPlaylist, 0.2f);
}

// Works before or after Start: the flag stops a start not yet armed, and the other two lines
// cancel one that is. StartMission can still be called directly.
void LevelController::HoldAutoStart() {
    m_AutoStartMission = false;
    autoStart.Kill();
    transitionIn.Reset();
}

void LevelController::TutorialMissionStarted() {
    // Checked here as well as in StartMission, so that a late call does not report the tutorial's
    // start to analytics again.
    if (missionStartRaised) return;
    isMissionStarted = true;
    if (auto* analytics = AnalyticsCatalogue()) analytics->TutorialStarted();
    StartMission();
}

void LevelController::TutorialMissionComplete(int playTime) {
    if (auto* analytics = AnalyticsCatalogue()) analytics->TutorialCompleted(playTime);
    MissionComplete();
}

void LevelController::MissionComplete() {
    if (_isMissionComplete) return;
    // A lost mission is not also won; should it be revived, the completion goes through then.
    if (_isMissionFailed) {
        completionHeldBack = true;
        return;
    }
    // Set before the event, so a listener that completes or fails the mission again is turned
    // away. From here on MissionFailed has no effect.
    _isMissionComplete = true;
    completionHeldBack = false;
    OnMissionCompleted.Raise();
    if (LevelManager* levels = Levels()) levels->LevelCompleted(EquippedWeaponClass());
    StopCombatPlayList();
}

void LevelController::MissionFailed(FailedType failedType) {
    if (_isMissionFailed || _isMissionComplete) return;
    KorvaKit::Utilities::VibrationController::PlayFailure();
    _isMissionFailed = true;
    lastFailedType = failedType;
    OnMissionFailed.Raise();
    if (LevelManager* levels = Levels()) levels->LevelFailed(failedType, EquippedWeaponClass());
    StopCombatPlayList();
}

void LevelController::MissionRevived() {
    // Cleared first, because the held-back completion at the end would otherwise be held back once
    // more. The last failure type is kept.
    _isMissionFailed = false;
    if (IPlayer* player = PlayerLink::Find<IPlayer>(GetWorld())) player->Revive();
    if (auto* analytics = AnalyticsCatalogue()) analytics->LevelRevived();
    StartCombatPlayList();
    OnMissionRevived.Raise();
    // Comes last so that listeners hear of the revive before the win. A mission that fails,
    // reaches its end and is then revived raises failed, revived and completed in that order, and
    // the combat music just started is stopped again.
    if (completionHeldBack) MissionComplete();
}

void LevelController::RoomReached(Environment::Room& room) {
    // Must precede the event: DamageTakenAnalytics reads the current room number from the level
    // manager while handling it.
    if (LevelManager* levels = Levels()) levels->RoomStarted();
    OnRoomStarted.Raise(room);
    if (_isAlerted) return;
    // A room can be alerted before the player reaches it, and waiting for its event would then
    // miss the alert.
    if (room.IsAlerted()) {
        RoomGotAlerted();
    } else {
        roomAlerted = room.OnGotAlerted.Subscribe([this] { RoomGotAlerted(); });
    }
}

// Only the first alert of the mission switches the music; later rooms find the flag set and are
// not subscribed to at all.
void LevelController::RoomGotAlerted() {
    if (_isAlerted) return;
    _isAlerted = true;
    roomAlerted.Reset();
    FadeOutPreCombatPlayList();
    StartCombatPlayList();
}

void LevelController::RoomCompleted(Environment::Room& room) {
    if (LevelManager* levels = Levels()) levels->RoomCompleted();
    OnRoomCompleted.Raise(room);
}

void LevelController::AddDeadEnemy() {
    // Counted before the event, so listeners read the new total.
    ++TotalDeadEnemy;
    OnTotalDeadEnemyChanged.Raise();
}

void LevelController::StopCombatPlayList() { AudioManager::StopPlaylist(m_CombatPlaylist, 0.3f); }
void LevelController::StartCombatPlayList() { AudioManager::StartPlaylist(m_CombatPlaylist, 0.2f); }
void LevelController::FadeOutPreCombatPlayList() { AudioManager::StopPlaylist(m_PreCombatPlaylist, 0.2f); }

// Falls back to Pistol so the level manager's reports have a weapon class even without a player or
// an equipped weapon.
Data::WeaponClass LevelController::EquippedWeaponClass() const {
    if (const IPlayer* player = PlayerLink::Find<IPlayer>(GetWorld()))
        if (auto weaponClass = player->GetEquippedWeaponClass()) return *weaponClass;
    return Data::WeaponClass::Pistol;
}

}  // namespace Dorvane
