/*
 * Watches for the events that should rouse an enemy and reports each through one shared path,
 * Raise, which sets a latch and notifies the listeners. Some triggers poll in Update, while others
 * subscribe in Awake, OnEnable or Start to events of the room, the level, a body or the player.
 * Many wait a reaction time first, either through RaiseLater or with a delayed call of their own.
 * What differs between them is when the latch is set and whether it blocks a further raise, so
 * check both before changing a delay.
 */
#include "game/characters/AlertTriggers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AlertController.h"
#include "game/characters/Bandit.h"
#include "game/characters/GameLayers.h"
#include "game/characters/Health.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

using KorvaKit::Utilities::RandomNumber;

// The latch goes first so that a listener asking Triggered during the event already gets true.
void AlertTriggerBase::Raise() {
    triggered = true;
    onTrigger.Raise(*this, TriggerActivationContext(*this));
}

// The latch is tested when the delay ends, not when it starts, and stays unset while waiting.
// Several raises can therefore be pending at once, and with skipWhenTriggered the first to finish
// silences the rest. DelayedCall takes an unscaled flag, hence the negation.
void AlertTriggerBase::RaiseLater(float seconds, bool scaled, bool skipWhenTriggered) {
    engine::Tweens::DelayedCall(seconds, [this, skipWhenTriggered] {
        if (skipWhenTriggered && triggered) return;
        Raise();
    }, !scaled).SetLink(Life());
}

namespace {
// The watched bandit's body is on the bandit layer (its bones are).
bool IsBanditHit(engine::SceneObject& hit) { return hit.Layer() == GameLayers::Bandit; }
}  // namespace

namespace AlertTrigger {

void PlayerInSightTrigger::Awake() { _spotPlayerBehaviour.Reset(GetComponent<SpotPlayerBehaviour>()); }

// The latch follows the sighting: it holds while the player stays spotted, giving one raise per
// sighting instead of one per frame.
void PlayerInSightTrigger::Update() {
    const SpotPlayerBehaviour* spot = _spotPlayerBehaviour.Get();
    if (!spot) return;
    if (!spot->Spotted()) {
        triggered = false;  // re-arms: the next spotting raises again
        return;
    }
    if (!triggered) Raise();
}

// Answers the first damage to the body above it, without delay, and then drops its subscription.
// With no body or no health it never raises.
void SelfHitTrigger::Start() {
    auto* body = GetComponentInParent<AICharacter>();
    Health* health = body ? body->GetHealth() : nullptr;
    if (!health) return;
    damage = health->OnDamage.Subscribe([this](int, int) {
        if (triggered) return;
        damage = {};
        Raise();
    });
}

void BulletHitTrigger::Reflect(engine::TypeBuilder<BulletHitTrigger>& t) { t.Field("m_ResponseTime", &BulletHitTrigger::m_ResponseTime); }

void BulletHitTrigger::Awake() { _health.Reset(GetComponentInParent<Health>()); }

void BulletHitTrigger::OnEnable() {
    // Passing false for the skip lets every hit raise after its own drawn delay, even when the
    // latch is already set. The delay runs in unscaled time.
    if (Health* health = _health.Get())
        damage = health->OnDamage.Subscribe([this](int, int) { RaiseLater(RandomNumber::GetNextRandomNumber(m_ResponseTime), false, false); });
}

void BulletHitTrigger::OnDisable() { damage = {}; }

// Explosions and enemy shots are heard from Awake on, but the player's shots only once the room
// has been reached, so firing in an earlier room does not count.
void GunShotListenTrigger::Awake() {
    _currentRoom.Reset(GetComponentInParent<Environment::Room>());
    Environment::Room* room = _currentRoom.Get();
    if (!room) return;
    reached = room->OnRoomReached.Subscribe([this] { OnRoomReached(); });
    auto heard = [this] {
        if (!triggered) Raise();
    };
    Listen(room->OnExplosionExploded, heard);
    Listen(room->OnEnemyWeaponFired, heard);
}

// The subscription to the room is dropped first, as the player's weapon needs to be subscribed to
// only once.
void GunShotListenTrigger::OnRoomReached() {
    reached = {};
    auto* player = PlayerLink::Find<IPlayerTarget>(GetWorld());
    if (!player) return;
    playerShots = player->WeaponFiredEvent().Subscribe([this] {
        if (triggered) return;
        Raise();
        playerShots = {};
    });
}

void BanditKilledTrigger::Reflect(engine::TypeBuilder<BanditKilledTrigger>& t) {
    t.Field("m_GetFromRoomOnAwake", &BanditKilledTrigger::m_GetFromRoomOnAwake);
    t.Field("m_OtherBandits", &BanditKilledTrigger::m_OtherBandits);
    t.Field("m_ResponseTime", &BanditKilledTrigger::m_ResponseTime);
    t.Field("m_TriggeredAferAllKilled", &BanditKilledTrigger::m_TriggeredAferAllKilled);
}

void BanditKilledTrigger::Awake() {
    if (!m_GetFromRoomOnAwake) return;
    // The list set on the component is thrown away, even when no room is found. The bandit's own
    // entry is left out so that its own death does not count as another's.
    m_OtherBandits.clear();
    auto* room = GetComponentInParent<Environment::Room>();
    const Bandit* own = GetComponentInParent<Bandit>();
    if (!room) return;
    for (Bandit* bandit : room->GetObject().GetComponentsInChildren<Bandit>())
        if (bandit != own) m_OtherBandits.emplace_back(bandit);
}

// Runs after Awake, which may have just filled the list. Entries without a bandit or a body are
// skipped here and count as dead in OnBanditDied.
void BanditKilledTrigger::Start() {
    deaths.clear();
    for (const auto& held : m_OtherBandits) {
        Bandit* bandit = held.Get();
        AICharacter* body = bandit ? bandit->AICharacter() : nullptr;
        if (!body) continue;
        deaths.push_back(body->OnDead.Subscribe([this, bandit](Character&) { OnBanditDied(*bandit); }));
    }
}

void BanditKilledTrigger::OnDisable() { deaths.clear(); }

// Works in two ways. When all must be dead, each death rechecks the whole list and the last one
// raises at once: with three bandits, the first two deaths do nothing. This relies on IsDead being
// set before OnDead is raised. Otherwise each death starts a delay in scaled time, and the
// shortest wins: with delays of 1.0 s and 0.5 s begun together, the second raises and the first is
// skipped.
void BanditKilledTrigger::OnBanditDied(Bandit&) {
    if (m_TriggeredAferAllKilled) {
        const bool allDead = std::all_of(m_OtherBandits.begin(), m_OtherBandits.end(), [](const engine::Ref<Bandit>& b) {
            return !b || !b->AICharacter() || b->AICharacter()->IsDead;
        });
        if (allDead && !triggered) Raise();
        return;
    }
    RaiseLater(RandomNumber::GetNextRandomNumber(m_ResponseTime), true);
}

// Compares each entry with those before it, so the list A, B, A is reported at the third entry
// with A's name. Empty entries are not treated as duplicates of each other.
std::string BanditKilledTrigger::Validate() const {
    for (std::size_t i = 0; i < m_OtherBandits.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (m_OtherBandits[i].Get() && m_OtherBandits[i].Get() == m_OtherBandits[j].Get())
                return m_OtherBandits[i]->GetObject().Name() + " already exists";
    return {};
}

void OtherBanditInSightGotAlertedTrigger::Reflect(engine::TypeBuilder<OtherBanditInSightGotAlertedTrigger>& t) {
    t.Field("m_MaxDistance", &OtherBanditInSightGotAlertedTrigger::m_MaxDistance);
    t.Field("m_FOV", &OtherBanditInSightGotAlertedTrigger::m_FOV);
    t.Field("m_LineOfSightLayer", &OtherBanditInSightGotAlertedTrigger::m_LineOfSightLayer);
    t.Field("m_DelayToSpot", &OtherBanditInSightGotAlertedTrigger::m_DelayToSpot);
}

void OtherBanditInSightGotAlertedTrigger::Start() {
    if (auto* room = GetComponentInParent<Environment::Room>())
        for (AlertController* controller : room->GetObject().GetComponentsInChildren<AlertController>()) _otherBanditControllers.emplace_back(controller);
}

void OtherBanditInSightGotAlertedTrigger::Update() {
    if (triggered) return;
    const SightTest sight{m_MaxDistance, m_FOV, m_LineOfSightLayer};
    for (const auto& held : _otherBanditControllers) {
        AlertController* other = held.Get();
        // IsAlert also holds for a bandit that has died, because StopReacting sets the same latch.
        // This cheap check comes before the sight test.
        if (!other || !other->IsAlert()) continue;
        if (!sight.Sees(GetWorld(), GetTransform().Position(), GetTransform().Forward(), other->GetTransform().Position(), IsBanditHit))
            continue;
        // Latched when the sighting is made, so that Update does not start a new delay each frame.
        // The delayed call uses Raise directly because RaiseLater would find the latch set and
        // skip it.
        triggered = true;
        engine::Tweens::DelayedCall(m_DelayToSpot, [this] { Raise(); }, true).SetLink(Life());
        return;
    }
}

void OtherBanditInSightIsDeadTrigger::Reflect(engine::TypeBuilder<OtherBanditInSightIsDeadTrigger>& t) {
    t.Field("m_MaxDistance", &OtherBanditInSightIsDeadTrigger::m_MaxDistance);
    t.Field("m_FOV", &OtherBanditInSightIsDeadTrigger::m_FOV);
    t.Field("m_LineOfSightLayer", &OtherBanditInSightIsDeadTrigger::m_LineOfSightLayer);
    t.Field("m_DelayToSpot", &OtherBanditInSightIsDeadTrigger::m_DelayToSpot);
}

// The room's enemies are collected once, so one that joins the room's list later is not watched.
void OtherBanditInSightIsDeadTrigger::Start() {
    if (auto* room = GetComponentInParent<Environment::Room>())
        for (MissionCharacter* enemy : room->GetAllEnemies()) _banditCharacters.emplace_back(enemy);
}

void OtherBanditInSightIsDeadTrigger::Update() {
    if (triggered) return;
    const SightTest sight{m_MaxDistance, m_FOV, m_LineOfSightLayer};
    for (const auto& held : _banditCharacters) {
        MissionCharacter* other = held.Get();
        if (!other || !other->IsDead) continue;
        if (!sight.Sees(GetWorld(), GetTransform().Position(), GetTransform().Forward(), other->GetTransform().Position(), IsBanditHit))
            continue;
        // As with an alerted bandit, the latch closes now and the event follows after
        // m_DelayToSpot, in unscaled time.
        triggered = true;
        engine::Tweens::DelayedCall(m_DelayToSpot, [this] { Raise(); }, true).SetLink(Life());
        return;
    }
}

void OnMissionStartAlertTrigger::Reflect(engine::TypeBuilder<OnMissionStartAlertTrigger>& t) {
    t.Field("m_Delay", &OnMissionStartAlertTrigger::m_Delay);
}

void OnMissionStartAlertTrigger::Start() {
    // The delay is unscaled and counts from the start of the mission, not from this component's
    // Start.
    if (LevelController* level = LevelController::Instance()) Listen(level->OnMissionStarted, [this] { RaiseLater(m_Delay, false); });
}

}  // namespace AlertTrigger

namespace AlertTriggers {

void BanditKilledCountTrigger::Reflect(engine::TypeBuilder<BanditKilledCountTrigger>& t) {
    t.Field("m_KillCount", &BanditKilledCountTrigger::m_KillCount);
    t.Field("m_Delay", &BanditKilledCountTrigger::m_Delay);
}

void BanditKilledCountTrigger::Start() {
    auto* room = GetComponentInParent<Environment::Room>();
    if (!room) return;
    Listen(room->OnEnemyDied, [this](MissionCharacter&) {
        ++_currentKillCount;
        // Counts deaths in the room from Start on. With m_KillCount 2 the first death only raises
        // the count, and the second starts the delay; the latch itself closes when that delay
        // ends.
        if (_currentKillCount >= m_KillCount && !triggered)
            engine::Tweens::DelayedCall(m_Delay, [this] { Raise(); }, true).SetLink(Life());
    });
}

}  // namespace AlertTriggers

}  // namespace Dorvane::Characters::Behaviours::NPC

namespace Dorvane {

void OnRoomStartTrigger::Reflect(engine::TypeBuilder<OnRoomStartTrigger>& t) { t.Field("m_Delay", &OnRoomStartTrigger::m_Delay); }

void OnRoomStartTrigger::Start() {
    _room.Reset(GetComponentInParent<Environment::Room>());
    Environment::Room* room = _room.Get();
    if (!room) return;
    reached = room->OnRoomReached.Subscribe([this] {
        reached = {};
        // A zero delay raises within the room's own event instead of going through a delayed call,
        // so the enemy is alerted before that event returns.
        if (m_Delay > 0.0f) RaiseLater(m_Delay, false, false);
        else Raise();
    });
}

void OnPreviousRoomCompleteTrigger::Reflect(engine::TypeBuilder<OnPreviousRoomCompleteTrigger>& t) {
    t.Field("m_PreviousRoom", &OnPreviousRoomCompleteTrigger::m_PreviousRoom);
    t.Field("m_Delay", &OnPreviousRoomCompleteTrigger::m_Delay);
}

// Listens to the room set in m_PreviousRoom, not to the one the enemy stands in; with none set it
// never raises. The subscription is dropped on the first completion.
void OnPreviousRoomCompleteTrigger::Start() {
    Environment::Room* previous = m_PreviousRoom.Get();
    if (!previous) return;
    completed = previous->OnRoomComplete.Subscribe([this] {
        completed = {};
        RaiseLater(m_Delay, false, false);
    });
}

}  // namespace Dorvane
