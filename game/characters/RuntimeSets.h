#pragma once
// What the heads-up display reads of the mission's non-player characters, kept in two data assets that
// live for the whole run: the living enemies by kind and the hostages (the enemy roster and the mission
// report), and the targets that get off-screen markers. Small components on each character fill them.
#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "framework/ICleanupOnExitingPlaymode.h"
#include "game/characters/EnemyType.h"

#include <utility>
#include <vector>

namespace Dorvane::Characters {

class Character;
class Hostage;

class NpcRuntimeSet : public engine::DataAsset, public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(NpcRuntimeSet, engine::DataAsset)

public:
    // Living enemies by kind, in the order the kinds were first counted.
    std::vector<std::pair<EnemyType, int>> EnemyDictionary;
    engine::Event<NpcRuntimeSet> OnDataUpdate;
    // Additions only: deaths never lower them.
    int TotalEnemyCount = 0;
    int TotalHostageCount = 0;
    bool HasBossInLevel = false;

    static void Reflect(engine::TypeBuilder<NpcRuntimeSet>&) {}

    void OnEnable() override;
    void AddToCollection(EnemyType type);
    void AddHostageToCollection(Hostage& hostage);
    void RemoveFromCollection(EnemyType type);
    int operator[](EnemyType type) const;
    const std::vector<engine::Ref<Hostage>>& Hostages() const { return m_HostageList; }
    void Cleanup() override;

private:
    std::vector<engine::Ref<Hostage>> m_HostageList;
};

class EnemyIndicatorList : public engine::DataAsset, public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(EnemyIndicatorList, engine::DataAsset)

public:
    static void Reflect(engine::TypeBuilder<EnemyIndicatorList>&) {}

    void OnEnable() override;
    void AddEnemy(engine::Transform& target);
    void RemoveEnemy(const engine::Transform& target);
    bool Contains(const engine::Transform& target) const;
    // The live targets, without duplicates.
    std::vector<engine::Transform*> TargetList() const;
    void Cleanup() override;

private:
    std::vector<engine::Ref<engine::SceneObject>> targets;
};

class EnemyRuntimeSetAssigner : public engine::Component {
    DORVANE_OBJECT(EnemyRuntimeSetAssigner, engine::Component)

public:
    engine::Ref<NpcRuntimeSet> m_NpcRuntimeSet;
    EnemyType m_EnemyType = EnemyType::Bandit;

    static void Reflect(engine::TypeBuilder<EnemyRuntimeSetAssigner>& t);
    void Awake() override;
    void Start() override;

private:
    engine::Ref<Character> _character;
    engine::Subscription death;
};

class HostageRuntimeSetAssigner : public engine::Component {
    DORVANE_OBJECT(HostageRuntimeSetAssigner, engine::Component)

public:
    engine::Ref<NpcRuntimeSet> m_Set;

    static void Reflect(engine::TypeBuilder<HostageRuntimeSetAssigner>& t);
    void Start() override;
};

class EnemyIndicatorActivator : public engine::Component {
    DORVANE_OBJECT(EnemyIndicatorActivator, engine::Component)

public:
    enum class ActivateAt : std::int32_t { RoomReached = 0, Alerted = 1, MissionStarted = 2 };

    engine::Ref<EnemyIndicatorList> m_EnemyList;
    ActivateAt m_ActivateAt = ActivateAt::RoomReached;

    static void Reflect(engine::TypeBuilder<EnemyIndicatorActivator>& t);
    // Subscribes at the first frame, once the room and the level controller exist for every order of creation.
    void Start() override;
    void SetActivationType(ActivateAt at) { m_ActivateAt = at; }
    EnemyIndicatorList* GetEnemyIndicatorList() const { return m_EnemyList.Get(); }

private:
    void Add();
    void Remove();
    engine::Ref<Character> _character;
};

// A practice target of the tutorial gets a marker until it is hit; the target's hit event is found on
// the same object through this seam (the shooter kit's target implements it).
class IIndicatorTarget {
public:
    virtual ~IIndicatorTarget() = default;
    virtual engine::EventSink<>& HitEvent() = 0;
};

class TargetIndicatorActivator : public engine::Component {
    DORVANE_OBJECT(TargetIndicatorActivator, engine::Component)

public:
    engine::Ref<EnemyIndicatorList> m_EnemyList;

    static void Reflect(engine::TypeBuilder<TargetIndicatorActivator>& t);
    // At the first frame, not at creation: the marker display empties the list when its scene is created.
    void Start() override;
    void OnRoomReached();
};

// Empties the mission's runtime sets when the mission scene wakes, so one mission's characters never
// count in the next. The heads-up display's roster and marker screens do the same when they exist.
class RuntimeSetsCleanup : public engine::Component {
    DORVANE_OBJECT(RuntimeSetsCleanup, engine::Component)

public:
    engine::Ref<NpcRuntimeSet> m_NpcRuntimeSet;
    engine::Ref<EnemyIndicatorList> m_EnemyIndicatorList;

    static void Reflect(engine::TypeBuilder<RuntimeSetsCleanup>& t);
    void Awake() override;
};

}  // namespace Dorvane::Characters
