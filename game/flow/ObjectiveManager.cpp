/*
 * Owns one objective object per supported kind and turns their progress into stored completion
 * flags. Awake registers the manager, creates the objectives and applies the scene's targets;
 * Start then follows the player's health and listens to the level controller. Gameplay changes
 * progress through the typed getters, and OnMissionCompleted writes the flags that
 * GenerateChallengeData and the static queries read back from the player prefs. Flags are keyed by
 * level index and by position in the scene's list, not by kind, so reordering a list changes which
 * challenge a stored flag refers to.
 */
#include "game/flow/ObjectiveManager.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"

namespace Dorvane::Objectives {

namespace {
engine::Ref<ObjectiveManager>& Current() {
    static engine::Ref<ObjectiveManager> current;
    return current;
}
const engine::StaticResetRegistration resetInstance{"Dorvane::Objectives::ObjectiveManager", [] { Current().Reset(); }};

// How the level manager reads the headshot count when a mission is won.
std::optional<int> CurrentHeadshotProgress() {
    // The headshot objective is dereferenced unchecked: Awake creates it right after registering
    // the manager.
    if (ObjectiveManager* manager = Current().Get()) return manager->HeadshotObjective()->CurrentProgress;
    return std::nullopt;
}
}  // namespace

void ObjectiveManager::Reflect(engine::TypeBuilder<ObjectiveManager>& t) {
    t.Field("_currentObjectiveList", &ObjectiveManager::_currentObjectiveList);
    t.Field("m_DisableObjective", &ObjectiveManager::m_DisableObjective);
}

ObjectiveManager* ObjectiveManager::Instance() { return Current().Get(); }

void ObjectiveManager::Awake() {
    Current().Reset(this);
    LevelManager::HeadshotProgress = &CurrentHeadshotProgress;
    // The objectives must exist before the targets are applied, as ApplyTargets finds them by
    // searching the list filled here.
    InitializeAllObjectives();
    ApplyTargets();
}

void ObjectiveManager::Start() {
    // A player that joins the scene after the manager, or takes the place of the scene's own, is
    // followed from the mission's start on.
    const auto follow = [this] {
        // IsBoundTo also asks for an active subscription, so a repeated call leaves a working
        // binding alone but renews one that has lapsed. When no player is found, the present
        // binding is kept.
        if (IPlayerHealth* current = PlayerLink::Find<IPlayerHealth>(GetWorld()); current && !health->IsBoundTo(current)) health->Bind(current);
    };
    follow();
    if (LevelController* controller = LevelController::Instance()) {
        Listen(controller->OnMissionStarted, follow);
        Listen(controller->OnMissionCompleted, [this] { OnMissionCompleted(); });
    }
}

void ObjectiveManager::OnDestroy() {
    // Only the registered manager clears the registration. If another manager's Awake has taken
    // over, destroying the older one must leave the newer one and its headshot hook in place.
    if (Current().Peek() == this) {
        Current().Reset();
        LevelManager::HeadshotProgress = nullptr;
    }
}

// Calling this again destroys the previous objectives: pointers handed out earlier become invalid,
// progress is lost, and the targets need ApplyTargets again.
void ObjectiveManager::InitializeAllObjectives() {
    _objectives.clear();
    // Takes the typed pointer before ownership moves into the vector. It stays valid when the
    // vector grows, because only the unique_ptr moves, not the object.
    auto add = [this](auto object) {
        auto* raw = object.get();
        _objectives.push_back(std::move(object));
        return raw;
    };
    levelComplete = add(std::make_unique<Objective::LevelCompleteObjective>());
    headshot = add(std::make_unique<Objective::HeadshotObjective>());
    accuracy = add(std::make_unique<Objective::AccuracyObjective>());
    health = add(std::make_unique<Objective::HealthObjective>());
    explosive = add(std::make_unique<Objective::ExplosiveObjective>());
    saveHostage = add(std::make_unique<Objective::SaveHostageObjective>());
    BindPlayerHealth();
}

// Each challenge of the scene's list gets its authored target, so "Make 3 Headshots" needs three.
void ObjectiveManager::ApplyTargets() {
    // Kinds without an object are passed over. If a kind is listed twice, both entries share one
    // object and the later target holds.
    for (const auto& entry : _currentObjectiveList.Objectives())
        if (Objective::ObjectiveBase* objective = GetObjective(entry.Type)) objective->SetTarget(entry.Target);
}

void ObjectiveManager::BindPlayerHealth() { health->Bind(PlayerLink::Find<IPlayerHealth>(GetWorld())); }

Objective::ObjectiveBase* ObjectiveManager::GetObjective(ObjectiveType type) const {
    for (const auto& objective : _objectives)
        if (objective->Type() == type) return objective.get();
    return nullptr;
}

std::vector<Objective::ObjectiveBase*> ObjectiveManager::GetCurrentObjectives() const {
    std::vector<Objective::ObjectiveBase*> out;
    // A kind without an object leaves a null in its place, so an index here is still the position
    // in the scene's list.
    for (const auto& entry : _currentObjectiveList.Objectives()) out.push_back(GetObjective(entry.Type));
    return out;
}

std::vector<ChallengeItemData> ObjectiveManager::GenerateChallengeData() const {
    // Without a level manager the index falls back to 0, as in OnMissionCompleted, so both use the
    // same keys.
    const int levelIndex = LevelManager::Instance ? LevelManager::Instance->CurrentLevelIndex() : 0;
    std::vector<ChallengeItemData> rows;
    int position = 0;
    for (Objective::ObjectiveBase* objective : GetCurrentObjectives()) {
        if (objective) {
            ChallengeItemData row;
            row.m_Reward = kChallengeReward;
            row.m_Completed = IsObjectiveCompleted(levelIndex, position);
            row.m_Text = objective->GetText(objective->TargetCount);
            rows.push_back(std::move(row));
        }
        // Counts skipped entries too, because the flags are keyed by list position: for the list
        // KillCount, Headshot the only row reads position 1.
        ++position;
    }
    return rows;
}

std::string ObjectiveManager::ObjectiveSaveKey(int levelIndex, int objectiveIndex) {
    // Level 4 and position 2 give "obj_4_2". The middle underscore keeps level 1, position 12
    // apart from level 11, position 2.
    return std::string(OBJECTIVE_SAVE) + std::to_string(levelIndex) + "_" + std::to_string(objectiveIndex);
}

int ObjectiveManager::GetObjectiveCompletedCount(int levelIndex) {
    int count = 0;
    // The same limit as in OnMissionCompleted, which stores no flag beyond position 2.
    for (int position = 0; position < 3; ++position)
        if (IsObjectiveCompleted(levelIndex, position)) ++count;
    return count;
}

bool ObjectiveManager::IsObjectiveCompleted(int levelIndex, int objectiveIndex) {
    // A flag that was never stored reads as 0, hence not completed.
    return engine::PlayerPrefs::GetInt(ObjectiveSaveKey(levelIndex, objectiveIndex), 0) == 1;
}

// A won mission completes its level and hostage challenges, then stores the flag of every challenge
// met (positions 0 to 2), before the level manager moves on to the next level. Flags are never cleared.
void ObjectiveManager::OnMissionCompleted() {
    // Both calls must precede the loop, since IsCompleted compares the progress they set with the
    // target. The other kinds are judged by what they have counted so far.
    levelComplete->SetAsCompleted();
    saveHostage->SetAsCompleted();
    const int levelIndex = LevelManager::Instance ? LevelManager::Instance->CurrentLevelIndex() : 0;
    const auto& entries = _currentObjectiveList.Objectives();
    for (std::size_t position = 0; position < entries.size() && position < 3; ++position) {
        Objective::ObjectiveBase* objective = GetObjective(entries[position].Type);
        if (objective && objective->IsCompleted())
            engine::PlayerPrefs::SetInt(ObjectiveSaveKey(levelIndex, static_cast<int>(position)), 1);
    }
}

}  // namespace Dorvane::Objectives
