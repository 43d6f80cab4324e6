#pragma once
// One fighting area of a mission: its characters (bandits and hostages), the spot where the player takes
// position and what the player looks at first, the entry trigger on the run path and the alert latch.
// Entered, it becomes the current room and places the player; when its last bandit dies time slows and
// 0.2 s of game time later it completes unless one of its hostages is dead and the mission is lost for it.
// A last room then completes the mission. A hostage's death fails the mission at once; after a revive
// the room looks again, so a revived mission still ends.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/TriggerEventLauncher.h"
#include "game/flow/MissionCharacter.h"

#include <vector>

namespace Dorvane::Environment {

class Room : public engine::Component {
    DORVANE_OBJECT(Room, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_InitialLookAtTarget;
    engine::Ref<engine::SceneObject> m_StandingPosition;
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    bool m_IsLevelCompletedOnLastEnemyKilled = false;
    bool m_DontShowTPSAfterCompletion = false;
    float m_LevelCompleteCallDelay = 1.0f;  // seconds of scaled time
    std::vector<engine::Ref<MissionCharacter>> m_NpcArray;
    bool m_GetAllOnAwake = false;
    engine::Ref<engine::SceneObject> m_SafeSpot;
    bool m_TutorialLevel = false;
    bool m_NoAssaultPosition = false;

    // The scene's own reactions, after OnRoomReached and OnRoomComplete.
    engine::Event<Room> m_RoomReached;
    engine::Event<Room> m_RoomComplete;

    engine::Event<Room> OnRoomReached;
    engine::Event<Room> OnRoomComplete;
    engine::Event<Room> OnExplosionExploded;
    engine::Event<Room> OnEnemyWeaponFired;
    engine::Event<Room> OnGotAlerted;
    // A bandit of the room died.
    engine::Event<Room, MissionCharacter&> OnEnemyDied;

    static void Reflect(engine::TypeBuilder<Room>& t);

    // The room most recently reached; null before any, or once it is gone.
    static Room* CurrentRoom();

    void Awake() override;
    void OnDestroy() override;

    // ---- properties ----
    engine::SceneObject* InitialLookAtTarget() const { return m_InitialLookAtTarget.Get(); }
    engine::SceneObject* StandingPosition() const { return m_StandingPosition.Get(); }
    engine::SceneObject* SafeSpot() const { return m_SafeSpot.Get(); }
    bool IsLastRoom() const { return m_IsLevelCompletedOnLastEnemyKilled; }
    bool DontShowTPSAfterCompletion() const { return m_DontShowTPSAfterCompletion; }
    bool IsCompleted() const { return isCompleted; }
    bool IsActive() const { return isActive; }
    bool IsAlerted() const { return isAlerted; }
    std::vector<MissionCharacter*> NpcArray() const;

    // ---- characters ----
    void GetAll();
    void AddNPC(MissionCharacter& character);
    void RemoveNPC(MissionCharacter& character);
    int GetAliveEnemyCount() const;
    bool AreAllEnemiesDead() const;
    std::vector<MissionCharacter*> GetAllEnemies() const;
    std::vector<MissionCharacter*> GetAllHostages() const;

    // ---- flow ----
    void RoomReached();
    void SetStandingPosition(engine::SceneObject* standingPosition) { m_StandingPosition.Reset(standingPosition); }
    void CheckIfRoomIsCompleted();

    // ---- alert reports (each goes through the alert latch) ----
    void GotAlerted();
    void EnemyGotAlerted(MissionCharacter& bandit);
    void ExplosionExploded(engine::Component& explosion);
    void EnemyWeaponFired(MissionCharacter& bandit);

private:
    struct Watched {
        engine::Ref<MissionCharacter> character;
        engine::Subscription death;
    };

    void OnTriggerEntered(engine::Collider& other);
    void Watch(MissionCharacter& character);
    void Unwatch(const MissionCharacter& character);
    void OnCharacterDied(MissionCharacter& character);
    void CompleteRoom();
    bool LostToAHostage() const;
    bool SetAlertLatch();

    bool isCompleted = false;
    bool isActive = false;
    bool isAlerted = false;
    bool reached = false;
    // The 0.2 s completion is on its way: a second check in the meantime must not schedule another.
    bool completionScheduled = false;
    std::vector<Watched> watched;
    engine::Subscription missionStarted;
    engine::Subscription deadEnemies;
    engine::Subscription revived;
    engine::Tween completionDelay;
    engine::Tween levelCompleteDelay;
};

}  // namespace Dorvane::Environment
