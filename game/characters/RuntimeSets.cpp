/*
 * Keeps two shared data assets up to date as characters start, die, flee or are hit. Assigners add
 * their character to the counts once at Start, and an enemy's death lowers the count of its kind.
 * Activators add and remove marker targets when the events they listen to fire. Because the assets
 * outlive a mission, they have to be emptied before the next mission's characters start adding
 * themselves.
 */
#include "game/characters/RuntimeSets.h"

#include "engine/core/SceneObject.h"
#include "game/characters/AlertController.h"
#include "game/characters/Bandit.h"
#include "game/characters/Character.h"
#include "game/characters/FleeRoomBehaviour.h"
#include "game/characters/Hostage.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"

#include <algorithm>

namespace Dorvane::Characters {

using KorvaKit::ResetAndCleanupUtilities::RegisterForCleanupOnExitingPlayMode;

void NpcRuntimeSet::OnEnable() { RegisterForCleanupOnExitingPlayMode(*this); }

// Two bandits and a butcher give the entries Bandit 2 and Butcher 1, a total of 3 and the boss
// flag set. OnDataUpdate is not raised here.
void NpcRuntimeSet::AddToCollection(EnemyType type) {
    auto it = std::find_if(EnemyDictionary.begin(), EnemyDictionary.end(), [&](const auto& entry) { return entry.first == type; });
    if (it == EnemyDictionary.end()) EnemyDictionary.emplace_back(type, 1);
    else ++it->second;
    ++TotalEnemyCount;
    if (type != EnemyType::Bandit) HasBossInLevel = true;
}

// Nothing here takes a single hostage out again; the list is emptied as a whole by Cleanup.
void NpcRuntimeSet::AddHostageToCollection(Hostage& hostage) {
    m_HostageList.emplace_back(&hostage);
    ++TotalHostageCount;
}

// An entry that reaches 0 stays, which keeps the order of kinds stable. A kind that was never
// counted changes nothing and raises no event.
void NpcRuntimeSet::RemoveFromCollection(EnemyType type) {
    auto it = std::find_if(EnemyDictionary.begin(), EnemyDictionary.end(), [&](const auto& entry) { return entry.first == type; });
    if (it == EnemyDictionary.end()) return;
    --it->second;
    OnDataUpdate.Raise();
}

int NpcRuntimeSet::operator[](EnemyType type) const {
    auto it = std::find_if(EnemyDictionary.begin(), EnemyDictionary.end(), [&](const auto& entry) { return entry.first == type; });
    return it == EnemyDictionary.end() ? 0 : it->second;
}

void NpcRuntimeSet::Cleanup() {
    EnemyDictionary.clear();
    m_HostageList.clear();
    HasBossInLevel = false;
    TotalEnemyCount = 0;
    TotalHostageCount = 0;
}

void EnemyIndicatorList::OnEnable() { RegisterForCleanupOnExitingPlayMode(*this); }

// Compares scene objects by address, so an expired reference matches no target.
bool EnemyIndicatorList::Contains(const engine::Transform& target) const {
    return std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.Get() == &target.Object(); });
}

void EnemyIndicatorList::AddEnemy(engine::Transform& target) {
    if (!Contains(target)) targets.emplace_back(&target.Object());
}

void EnemyIndicatorList::RemoveEnemy(const engine::Transform& target) {
    std::erase_if(targets, [&](const auto& t) { return t.Get() == &target.Object(); });
}

// Expired references are skipped here but stay in the list until Cleanup.
std::vector<engine::Transform*> EnemyIndicatorList::TargetList() const {
    std::vector<engine::Transform*> out;
    for (const auto& target : targets)
        if (engine::SceneObject* object = target.Get()) out.push_back(&object->GetTransform());
    return out;
}

void EnemyIndicatorList::Cleanup() { targets.clear(); }

void EnemyRuntimeSetAssigner::Reflect(engine::TypeBuilder<EnemyRuntimeSetAssigner>& t) {
    t.Field("m_NpcRuntimeSet", &EnemyRuntimeSetAssigner::m_NpcRuntimeSet);
    t.Field("m_EnemyType", &EnemyRuntimeSetAssigner::m_EnemyType);
}

void EnemyRuntimeSetAssigner::Awake() { _character.Reset(GetComponent<Character>()); }

// Without a set nothing happens. Without a Character the enemy is still counted, but no death will
// lower the count.
void EnemyRuntimeSetAssigner::Start() {
    Character* body = _character.Get();
    NpcRuntimeSet* set = m_NpcRuntimeSet.Get();
    if (!set) return;
    // The handler drops its own subscription first, so one enemy lowers its count at most once.
    if (body)
        death = body->OnDead.Subscribe([this](Character&) {
            death.Reset();
            if (NpcRuntimeSet* counted = m_NpcRuntimeSet.Get()) counted->RemoveFromCollection(m_EnemyType);
        });
    set->AddToCollection(m_EnemyType);
}

void HostageRuntimeSetAssigner::Reflect(engine::TypeBuilder<HostageRuntimeSetAssigner>& t) {
    t.Field("m_Set", &HostageRuntimeSetAssigner::m_Set);
}

void HostageRuntimeSetAssigner::Start() {
    if (auto* hostage = GetComponent<Hostage>(); hostage && m_Set) m_Set->AddHostageToCollection(*hostage);
}

void EnemyIndicatorActivator::Reflect(engine::TypeBuilder<EnemyIndicatorActivator>& t) {
    t.Field("m_EnemyList", &EnemyIndicatorActivator::m_EnemyList);
    t.Field("m_ActivateAt", &EnemyIndicatorActivator::m_ActivateAt);
}

// The events that lead here can arrive after the character died, and Remove has already run by
// then; the IsDead test keeps a marker from returning to a corpse.
void EnemyIndicatorActivator::Add() {
    Character* body = _character.Get();
    if (EnemyIndicatorList* list = m_EnemyList.Get(); list && body && !body->IsDead) list->AddEnemy(GetTransform());
}

void EnemyIndicatorActivator::Remove() {
    if (EnemyIndicatorList* list = m_EnemyList.Get()) list->RemoveEnemy(GetTransform());
}

void EnemyIndicatorActivator::Start() {
    _character.Reset(GetComponent<Character>());
    if (Character* body = _character.Get()) Listen(body->OnDead, [this](Character&) { Remove(); });
    // The choice is read once, so SetActivationType has to be called before Start. If the chosen
    // source is not found, nothing is subscribed and no marker appears through it.
    switch (m_ActivateAt) {
        case ActivateAt::MissionStarted:
            if (LevelController* level = LevelController::Instance()) Listen(level->OnMissionStarted, [this] { Add(); });
            break;
        case ActivateAt::Alerted:
            if (auto* alert = GetComponent<Behaviours::NPC::AlertController>()) Listen(alert->OnAlerted, [this] { Add(); });
            break;
        case ActivateAt::RoomReached:
            if (auto* room = GetComponentInParent<Environment::Room>()) Listen(room->OnRoomReached, [this] { Add(); });
            break;
    }
    if (auto* flee = GetComponent<Behaviours::NPC::FleeRoomBehaviour>()) {
        // An enemy fleeing into another room loses its marker at once and regains it when that
        // room is reached, if still alive. Repeated flights add more listeners, which is harmless
        // because AddEnemy ignores duplicates.
        Listen(flee->OnRoomFleeingStarted, [this](Environment::Room& room) {
            Remove();
            Listen(room.OnRoomReached, [this] { Add(); });
        });
    }
}

void TargetIndicatorActivator::Reflect(engine::TypeBuilder<TargetIndicatorActivator>& t) {
    t.Field("m_EnemyList", &TargetIndicatorActivator::m_EnemyList);
}

// Adds the marker straight away, without waiting for a room event. An object with no
// IIndicatorTarget keeps it, since nothing here would remove it.
void TargetIndicatorActivator::Start() {
    OnRoomReached();
    if (auto* target = GetComponent<IIndicatorTarget>())
        Listen(target->HitEvent(), [this] {
            if (EnemyIndicatorList* list = m_EnemyList.Get()) list->RemoveEnemy(GetTransform());
        });
}

void TargetIndicatorActivator::OnRoomReached() {
    if (EnemyIndicatorList* list = m_EnemyList.Get()) list->AddEnemy(GetTransform());
}

void RuntimeSetsCleanup::Reflect(engine::TypeBuilder<RuntimeSetsCleanup>& t) {
    t.Field("m_NpcRuntimeSet", &RuntimeSetsCleanup::m_NpcRuntimeSet);
    t.Field("m_EnemyIndicatorList", &RuntimeSetsCleanup::m_EnemyIndicatorList);
}

// Emptying happens in Awake because the components above fill the sets from Start onwards; doing
// it later could wipe the new mission's entries.
void RuntimeSetsCleanup::Awake() {
    if (NpcRuntimeSet* set = m_NpcRuntimeSet.Get()) set->Cleanup();
    if (EnemyIndicatorList* list = m_EnemyIndicatorList.Get()) list->Cleanup();
}

}  // namespace Dorvane::Characters
