/*
 * Runs one room from entry to completion. The entry trigger leads to RoomReached, at once or when
 * the mission starts, and from then on deaths, removals, the controller's enemy count and a revive
 * all lead to CheckIfRoomIsCompleted. That check only schedules CompleteRoom, which decides after
 * a short delay whether the room is really won. The flags reached, completionScheduled and
 * isCompleted keep these steps from running twice, and the current room is one reference shared by
 * all rooms.
 */
#include "game/flow/Room.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/SlowTimeController.h"

#include <algorithm>

namespace Dorvane::Environment {

namespace {
// A function-local static is built on first use, so the order in which other static objects are
// initialised does not matter.
engine::Ref<Room>& Current() {
    static engine::Ref<Room> current;
    return current;
}
const engine::StaticResetRegistration resetCurrent{"Dorvane::Environment::Room", [] { Current().Reset(); }};

// The slow motion of a cleared room and of a hostage's death.
void RoomSlowMotion() { Utilities::SlowTimeController::SlowTime(0.1f, 1.0f, 0.75f, 0.4f); }

// Any last hit other than Explosive or Slash is put down to the player.
LevelController::FailedType HostageDeathCause(Characters::DamageType lastHit) {
    switch (lastHit) {
        case Characters::DamageType::Explosive: return LevelController::FailedType::HostageByExplosive;
        case Characters::DamageType::Slash: return LevelController::FailedType::HostageByEnemy;
        default: return LevelController::FailedType::HostageByPlayer;
    }
}
}  // namespace

void Room::Reflect(engine::TypeBuilder<Room>& t) {
    t.Field("m_InitialLookAtTarget", &Room::m_InitialLookAtTarget);
    t.Field("m_StandingPosition", &Room::m_StandingPosition);
    t.Field("m_TriggerEventLauncher", &Room::m_TriggerEventLauncher);
    t.Field("m_IsLevelCompletedOnLastEnemyKilled", &Room::m_IsLevelCompletedOnLastEnemyKilled);
    t.Field("m_DontShowTPSAfterCompletion", &Room::m_DontShowTPSAfterCompletion);
    t.Field("m_LevelCompleteCallDelay", &Room::m_LevelCompleteCallDelay);
    t.Field("m_NpcArray", &Room::m_NpcArray);
    t.Field("m_GetAllOnAwake", &Room::m_GetAllOnAwake);
    t.Field("m_SafeSpot", &Room::m_SafeSpot);
    t.Field("m_TutorialLevel", &Room::m_TutorialLevel);
    t.Field("m_NoAssaultPosition", &Room::m_NoAssaultPosition);
}

Room* Room::CurrentRoom() { return Current().Get(); }

// GetAll has to run before the loop at the end, which subscribes only to characters already in
// m_NpcArray. Without a trigger the room still works, but it is reached only when something calls
// RoomReached directly.
void Room::Awake() {
    if (m_GetAllOnAwake) GetAll();
    if (auto* trigger = m_TriggerEventLauncher.Get()) {
        Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider& other) { OnTriggerEntered(other); });
    } else {
        engine::log::Warning("Room \"{}\" has no entry trigger (m_TriggerEventLauncher)", GetObject().Path());
    }
    for (const auto& npc : m_NpcArray)
        if (MissionCharacter* character = npc.Get()) Watch(*character);
}

void Room::OnDestroy() {
    // Another room may have become current in the meantime, and its entry must outlive this one.
    if (Current().Peek() == this) Current().Reset();
}

std::vector<MissionCharacter*> Room::NpcArray() const {
    std::vector<MissionCharacter*> out;
    for (const auto& npc : m_NpcArray)
        if (MissionCharacter* character = npc.Get()) out.push_back(character);
    return out;
}

// ---- characters ----

void Room::GetAll() {
    // The list set in content is replaced, not extended. Death subscriptions are not made here but
    // by Awake.
    m_NpcArray.clear();
    for (MissionCharacter* character : GetObject().GetComponentsInChildren<MissionCharacter>())
        m_NpcArray.emplace_back(character);
}

void Room::AddNPC(MissionCharacter& character) {
    m_NpcArray.emplace_back(&character);
    Watch(character);
}

void Room::RemoveNPC(MissionCharacter& character) {
    Unwatch(character);
    std::erase_if(m_NpcArray, [&](const engine::Ref<MissionCharacter>& npc) { return npc.Peek() == &character; });
    // Taking out the last living bandit can clear the room without any death event, so the check
    // has to run here too.
    CheckIfRoomIsCompleted();
}

// Dead bandits stay in the list and hostages do not count: three bandits, one of them dead, and a
// hostage give 2.
int Room::GetAliveEnemyCount() const {
    int alive = 0;
    for (MissionCharacter* character : NpcArray())
        if (character->IsBandit() && !character->IsDead) ++alive;
    return alive;
}

// Also true for a room that has no bandits at all.
bool Room::AreAllEnemiesDead() const { return GetAliveEnemyCount() == 0; }

std::vector<MissionCharacter*> Room::GetAllEnemies() const {
    std::vector<MissionCharacter*> out;
    for (MissionCharacter* character : NpcArray())
        if (character->IsBandit()) out.push_back(character);
    return out;
}

std::vector<MissionCharacter*> Room::GetAllHostages() const {
    std::vector<MissionCharacter*> out;
    for (MissionCharacter* character : NpcArray())
        if (character->IsHostage()) out.push_back(character);
    return out;
}

void Room::Watch(MissionCharacter& character) {
    // Dropping an earlier entry first leaves one subscription per character, so a character listed
    // twice still reports its death once.
    Unwatch(character);
    Watched entry;
    entry.character.Reset(&character);
    entry.death = character.SubscribeDeath([this](MissionCharacter& died) { OnCharacterDied(died); });
    watched.push_back(std::move(entry));
}

void Room::Unwatch(const MissionCharacter& character) {
    // Erasing the entry destroys the Subscription it owns; no other step is taken to stop
    // listening.
    std::erase_if(watched, [&](const Watched& w) { return w.character.Peek() == &character; });
}

void Room::OnCharacterDied(MissionCharacter& character) {
    Unwatch(character);
    LevelController* controller = LevelController::Instance();
    if (character.IsHostage()) {
        RoomSlowMotion();
        if (controller) controller->MissionFailed(HostageDeathCause(character.GetLastDamageType()));
        // A hostage never adds to the dead-enemy count, and its death does not start a completion
        // check.
        return;
    }
    if (character.IsBandit()) OnEnemyDied.Raise(character);
    // The controller's count change makes a cleared last room look again, this one included.
    if (controller) controller->AddDeadEnemy();
    // A last room compares the controller's totals, so this has to follow AddDeadEnemy: of 12
    // enemies, the twelfth must be counted before the check can pass. If the count change has
    // already scheduled the completion, completionScheduled ends this call early.
    CheckIfRoomIsCompleted();
}

// ---- flow ----

void Room::OnTriggerEntered(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    LevelController* controller = LevelController::Instance();
    // Without a controller there is no start to wait for. While one is awaited, the Active() test
    // below keeps repeated entries from subscribing again.
    if (!controller || controller->IsMissionStarted()) {
        RoomReached();
        return;
    }
    // Entered before the mission started: the room is reached at the start, once.
    if (!missionStarted.Active())
        missionStarted = controller->OnMissionStarted.Subscribe([this] {
            missionStarted.Reset();
            RoomReached();
        });
}

void Room::RoomReached() {
    if (reached) return;
    // Set before any event is raised, so a handler that calls RoomReached again returns at once.
    reached = true;
    missionStarted.Reset();
    if (auto* trigger = m_TriggerEventLauncher.Get())
        if (auto* collider = trigger->GetObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    // Handlers of the events below already find this room active and current, and
    // CheckIfRoomIsCompleted does nothing while isActive is false.
    isActive = true;
    Current().Reset(this);

    OnRoomReached.Raise();
    m_RoomReached.Raise();

    if (IPlayerAssaultController* assault = PlayerLink::Find<IPlayerAssaultController>(GetWorld()))
        assault->GetReadyForAssault(*this, !m_NoAssaultPosition);

    // A tutorial room neither reports to the controller nor listens to it. It stays active,
    // though, so the death of its bandits still leads to completion.
    if (m_TutorialLevel) {
        if (LevelManager* levels = LevelManager::Instance) levels->TutorialRoomStarted();
        return;
    }
    LevelController* controller = LevelController::Instance();
    if (controller) {
        revived = controller->OnMissionRevived.Subscribe([this] { CheckIfRoomIsCompleted(); });
        // The last enemy of the mission may fall outside this room, and then only the total tells
        // a last room to look again.
        if (IsLastRoom())
            deadEnemies = controller->OnTotalDeadEnemyChanged.Subscribe([this] { CheckIfRoomIsCompleted(); });
        controller->RoomReached(*this);
    }
    // A room entered with no living bandit would get no death event to complete it.
    CheckIfRoomIsCompleted();
}

void Room::CheckIfRoomIsCompleted() {
    if (!isActive || completionScheduled || isCompleted || !AreAllEnemiesDead()) return;
    LevelController* controller = LevelController::Instance();
    // A last room also waits for the mission's totals: its own bandits may all be dead, but with 9
    // of 10 enemies counted it returns here. Without a controller its own bandits decide.
    if (IsLastRoom() && controller && controller->TotalDeadEnemy < controller->TotalEnemy) return;

    completionScheduled = true;
    RoomSlowMotion();
    // The lambda holds this, so the call is linked to the room's Life().
    completionDelay = engine::Tweens::DelayedCall(0.2f, [this] { CompleteRoom(); }).SetLink(Life());
}

// One dead hostage is enough, and a room without hostages cannot be lost this way. With no
// controller to report a revive, a dead hostage holds the room back for good.
bool Room::LostToAHostage() const {
    const std::vector<MissionCharacter*> hostages = GetAllHostages();
    const bool hostageDead = std::any_of(hostages.begin(), hostages.end(), [](const MissionCharacter* h) { return h->IsDead; });
    if (!hostageDead) return false;
    // The death failed the mission; once the mission is revived it no longer holds the room back.
    const LevelController* controller = LevelController::Instance();
    return !controller || controller->IsMissionFailed();
}

void Room::CompleteRoom() {
    // Whatever happens now, a later check (the revive's) may schedule the completion again.
    completionScheduled = false;
    // Asked now and not when the completion was scheduled, because a hostage can still die during
    // the delay.
    if (LostToAHostage()) return;

    OnRoomComplete.Raise();
    m_RoomComplete.Raise();
    // Handlers of the two events above still read IsCompleted() as false.
    isCompleted = true;
    deadEnemies.Reset();
    revived.Reset();
    if (LevelController* controller = LevelController::Instance()) controller->RoomCompleted(*this);

    if (IsLastRoom()) {
        // The controller is looked up when the delay ends, so one that has gone by then is simply
        // skipped. A last room keeps isActive set.
        levelCompleteDelay = engine::Tweens::DelayedCall(m_LevelCompleteCallDelay, [] {
                                 if (LevelController* controller = LevelController::Instance()) controller->MissionComplete();
                             }).SetLink(Life());
    } else {
        isActive = false;
    }
}

// ---- alerts ----

bool Room::SetAlertLatch() {
    // Nothing in the class clears the latch, so OnGotAlerted is raised at most once per room,
    // while the explosion and weapon events are raised on every report.
    if (isAlerted) return false;
    isAlerted = true;
    OnGotAlerted.Raise();
    return true;
}

void Room::GotAlerted() { SetAlertLatch(); }

void Room::EnemyGotAlerted(MissionCharacter&) { SetAlertLatch(); }

void Room::ExplosionExploded(engine::Component&) {
    SetAlertLatch();
    OnExplosionExploded.Raise();
}

void Room::EnemyWeaponFired(MissionCharacter&) {
    SetAlertLatch();
    OnEnemyWeaponFired.Raise();
}

}  // namespace Dorvane::Environment
