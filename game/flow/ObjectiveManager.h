#pragma once
// The mission scene's challenges: one objective object of each kind, fed by gameplay and read by the
// screens. The scene's list says which challenges the mission shows and their targets.
#include "engine/core/Component.h"
#include "game/flow/ChallengeItemData.h"
#include "game/flow/ObjectiveList.h"
#include "game/flow/Objectives.h"

#include <memory>
#include <string>
#include <vector>

namespace Dorvane::Objectives {

class ObjectiveManager : public engine::Component {
    DORVANE_OBJECT(ObjectiveManager, engine::Component)

public:
    // Prefix of the stored completion flags "obj_<level index>_<position>".
    static constexpr const char* OBJECTIVE_SAVE = "obj_";
    // The reward shown beside each challenge row.
    static constexpr int kChallengeReward = 200;

    ObjectiveList _currentObjectiveList;
    bool m_DisableObjective = false;

    static void Reflect(engine::TypeBuilder<ObjectiveManager>& t);

    static ObjectiveManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeAllObjectives();
    // The first objective of that kind; none for KillCount and BossKill.
    Objective::ObjectiveBase* GetObjective(ObjectiveType type) const;
    // The objectives of the scene's list, in list order (none for kinds without an object).
    std::vector<Objective::ObjectiveBase*> GetCurrentObjectives() const;
    std::vector<ChallengeItemData> GenerateChallengeData() const;
    const std::vector<int>& GetNewlyCompletedObjectiveIndexList() const { return _newlyCompletedObjectiveIndexList; }

    // Stored flags of positions 0, 1 and 2 that are set.
    static int GetObjectiveCompletedCount(int levelIndex);
    static bool IsObjectiveCompleted(int levelIndex, int objectiveIndex);
    static std::string ObjectiveSaveKey(int levelIndex, int objectiveIndex);

    Objective::LevelCompleteObjective* LevelCompleteObjective() const { return levelComplete; }
    Objective::HeadshotObjective* HeadshotObjective() const { return headshot; }
    Objective::AccuracyObjective* AccuracyObjective() const { return accuracy; }
    Objective::HealthObjective* HealthObjective() const { return health; }
    Objective::ExplosiveObjective* ExplosiveObjective() const { return explosive; }
    Objective::SaveHostageObjective* SaveHostageObjective() const { return saveHostage; }

private:
    void ApplyTargets();
    void BindPlayerHealth();
    void OnMissionCompleted();

    std::vector<std::unique_ptr<Objective::ObjectiveBase>> _objectives;
    Objective::LevelCompleteObjective* levelComplete = nullptr;
    Objective::HeadshotObjective* headshot = nullptr;
    Objective::AccuracyObjective* accuracy = nullptr;
    Objective::HealthObjective* health = nullptr;
    Objective::ExplosiveObjective* explosive = nullptr;
    Objective::SaveHostageObjective* saveHostage = nullptr;
    std::vector<int> _newlyCompletedObjectiveIndexList;
};

}  // namespace Dorvane::Objectives
