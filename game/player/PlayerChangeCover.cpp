/*
 * Moves the player to another cover in the middle of a room's fight, after a set number of kills.
 * ChangeCoverInitiated blocks input and swaps the enemy places at once, and ChangeCover follows
 * after a delay and starts the run. Entering the trigger turns that run into a walk to the new
 * cover through PlayerAssaultController. One static flag, shared by all instances, marks a change
 * as under way. It is set at the start and cleared on arrival, when the room completes, when a
 * mission starts, when no enemy is left, or when an instance that used it is destroyed.
 */
#include "game/player/PlayerChangeCover.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/characters/EnemyPlace.h"
#include "game/flow/CoverSystem.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/flow/SlowTimeController.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerAssaultController.h"
#include "game/player/PlayerCover.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/CameraLook.h"

namespace Dorvane::Characters::Behaviours::Player {

namespace {
bool& ChangingCover() {
    static bool changing = false;
    return changing;
}
const engine::StaticResetRegistration resetChanging{"Dorvane::PlayerChangeCover::IsChangingCover", [] { ChangingCover() = false; }};

// Looked up at each use rather than stored, so callers must handle null when there is no player or
// no controller.
PlayerAssaultController* Assault() {
    Characters::Player* player = Characters::Player::Instance();
    return player ? player->GetComponent<PlayerAssaultController>() : nullptr;
}
}  // namespace

void PlayerChangeCover::Reflect(engine::TypeBuilder<PlayerChangeCover>& t) {
    t.Field("m_EnemyKillCount", &PlayerChangeCover::m_EnemyKillCount);
    t.Field("m_DelayBeforeChangeCover", &PlayerChangeCover::m_DelayBeforeChangeCover);
    t.Field("m_TriggerEventLauncher", &PlayerChangeCover::m_TriggerEventLauncher);
    t.Field("m_PlayerCover", &PlayerChangeCover::m_PlayerCover);
    t.Field("m_LookAtTarget", &PlayerChangeCover::m_LookAtTarget);
    t.Field("m_DontShowTPSAfterCompletion", &PlayerChangeCover::m_DontShowTPSAfterCompletion);
    t.Field("m_HolderForDestroyPlaces", &PlayerChangeCover::m_HolderForDestroyPlaces);
    t.Field("m_HolderForAddingPlaces", &PlayerChangeCover::m_HolderForAddingPlaces);
    t.Field("m_EnemyPlacesToDestroy", &PlayerChangeCover::m_EnemyPlacesToDestroy);
    t.Field("m_EnemyPlacesToAdd", &PlayerChangeCover::m_EnemyPlacesToAdd);
}

bool PlayerChangeCover::IsChangingCover() { return ChangingCover(); }

void PlayerChangeCover::Start() {
    _room.Reset(GetComponent<Environment::Room>());
    if (KorvaKit::Utilities::TriggerEventLauncher* trigger = m_TriggerEventLauncher.Get()) {
        // Kept off until ChangeCover turns it on, so a player passing through earlier does not set
        // off the walk.
        trigger->GetObject().SetActive(false);
        listeners.Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider& other) { OnTriggerEntered(other); });
    }
    if (Environment::Room* room = _room.Get()) {
        listeners.Listen(room->OnEnemyDied, [this](MissionCharacter&) { OnEnemyDead(); });
        // The counted kill may end the room: the change then never runs, and must not stay marked.
        listeners.Listen(room->OnRoomComplete, [] { ChangingCover() = false; });
    }
    if (LevelController* level = LevelController::Instance()) listeners.Listen(level->OnMissionStarted, [] { ChangingCover() = false; });
    // This is the player's own walk component, so the handler hears every arrival, including the
    // walk to a room's first spot.
    if (Characters::Player* player = Characters::Player::Instance())
        if (auto* walk = player->GetComponent<MoveToTarget>()) listeners.Listen(walk->OnTargetReached, [this] { OnMoveTargetReached(); });
}

void PlayerChangeCover::OnDestroy() {
    // The flag is the mission's: it goes with the scene.
    if (_isAlreadyApplied) ChangingCover() = false;
    listeners.Clear();
    changeDelay.Kill();
}

void PlayerChangeCover::OnEnemyDead() {
    // Nothing here clears this flag again, so each instance changes cover at most once.
    if (_isAlreadyApplied) return;
    // With a count of 3 the third death starts the change. The counter is raised before the
    // comparison, so a count of 0 never matches.
    if (++_totalBanditKilled == m_EnemyKillCount) ChangeCoverInitiated();
}

void PlayerChangeCover::ChangeCoverInitiated() {
    // Set before the events below, so their listeners already see a change under way.
    ChangingCover() = true;
    _isAlreadyApplied = true;
    m_OnCoverChangeEvent.Raise();
    // Raised at the start of the change, not on arrival; Player listens to it to reload during the
    // move.
    OnPlayerChangedCover.Raise();
    if (PlayerAssaultController* assault = Assault()) assault->BlockInput();
    Utilities::SlowTimeController::SlowTime(0.1f, 1.0f, 0.75f, 0.4f);

    // The places to remove come from two sources, the explicit list and the holder's children.
    // They are gathered first, so that destroying one cannot disturb the search for the rest.
    std::vector<NPC::EnemyPlace*> toDestroy;
    for (const auto& place : m_EnemyPlacesToDestroy)
        if (NPC::EnemyPlace* p = place.Get()) toDestroy.push_back(p);
    if (engine::SceneObject* holder = m_HolderForDestroyPlaces.Get())
        for (NPC::EnemyPlace* p : holder->GetComponentsInChildren<NPC::EnemyPlace>(true)) toDestroy.push_back(p);
    for (NPC::EnemyPlace* place : toDestroy) {
        // The two kinds of place have different ways to go; a place of neither kind is left as it
        // is.
        if (auto* cover = dynamic_cast<NPC::EnemyCoverPlace*>(place)) cover->DestroyCover();
        else if (auto* standing = dynamic_cast<NPC::EnemyStandingPlace*>(place)) standing->DestroyStandingPlace();
    }
    if (engine::SceneObject* holder = m_HolderForAddingPlaces.Get()) holder->SetActive(true);
    for (const auto& place : m_EnemyPlacesToAdd)
        if (NPC::EnemyPlace* p = place.Get()) p->GetObject().SetActive(true);
    // Comes after both the removals and the additions, so the refresh works on the final set of
    // places.
    if (auto* coverSystem = GetComponentInParent<Environment::CoverSystem>()) coverSystem->RefreshCover();

    // The link to the component's life matters because the callback uses this; OnDestroy also
    // kills the delay.
    changeDelay = engine::Tweens::DelayedCall(m_DelayBeforeChangeCover + kExtraDelay, [this] { ChangeCover(); }).SetLink(Life());
}

void PlayerChangeCover::ChangeCover() {
    Environment::Room* room = _room.Get();
    // Checked again after the delay, since the remaining enemies may have died in the meantime.
    // Running on would then compete with the run that the room's completion starts.
    if (!room || room->GetAliveEnemyCount() == 0) {
        // The room completes on its own; no change is under way any more.
        ChangingCover() = false;
        return;
    }
    // Must be active before the run starts, because entering it is what ends the run.
    if (KorvaKit::Utilities::TriggerEventLauncher* trigger = m_TriggerEventLauncher.Get()) trigger->GetObject().SetActive(true);
    // The room's standing position moves along, so whoever asks the room for it from now on gets
    // the new cover.
    if (PlayerCover* spot = m_PlayerCover.Get()) room->SetStandingPosition(&spot->GetObject());
    // The old spot's yaw limit is lifted for the run; TakePosition brings the new spot's limit, if
    // it has one.
    if (Characters::Player* player = Characters::Player::Instance())
        if (auto* look = player->GetComponentInChildren<Tessaly::Brackwell::CameraLook>()) look->SetLookAtClamp(nullptr);
    if (PlayerAssaultController* assault = Assault()) assault->StartMoving();
}

void PlayerChangeCover::OnTriggerEntered(engine::Collider& other) {
    if (!other.GetObject().CompareTag(Characters::Player::kTag)) return;
    PlayerAssaultController* assault = Assault();
    PlayerCover* spot = m_PlayerCover.Get();
    if (!assault || !spot) return;
    // Stops the path run and walks to the cover. Input returns once both the walk and the look are
    // done, whereas the shared flag is cleared by the walk alone.
    assault->TakePosition(&spot->GetObject(), m_LookAtTarget.Get(), spot->GetComponent<Utilities::QuaternionClamp>());
}

// Clearing the flag when no change is under way has no effect, so arrivals from other walks need
// no filter.
void PlayerChangeCover::OnMoveTargetReached() { ChangingCover() = false; }

}  // namespace Dorvane::Characters::Behaviours::Player
