#pragma once
// A second spot in the middle of a room: after a set number of the room's bandits have died the player
// leaves cover, time slows, some enemy places go and others come, and the player runs along the path
// until a trigger in front of the new spot sends him there; the new spot's cover is taken on arrival.
// Whether a change is under way belongs to the mission: it is cleared when the player's walk arrives,
// when the counted kill turns out to be the room's last, when the room completes, and with the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/events/UniqueListeners.h"
#include "engine/tween/Tween.h"
#include "framework/TriggerEventLauncher.h"

#include <vector>

namespace Dorvane::Characters::Behaviours::NPC {
class EnemyPlace;
}
namespace Dorvane::Environment {
class Room;
}

namespace Dorvane::Characters::Behaviours::Player {

class PlayerCover;

class PlayerChangeCover final : public engine::Component {
    DORVANE_OBJECT(PlayerChangeCover, engine::Component)

public:
    // Seconds added to m_DelayBeforeChangeCover before the run starts.
    static constexpr float kExtraDelay = 0.25f;

    // The kill of the room's enemies that starts the change, counted from 1.
    int m_EnemyKillCount = 1;
    float m_DelayBeforeChangeCover = 0.5f;
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    engine::Ref<PlayerCover> m_PlayerCover;
    engine::Ref<engine::SceneObject> m_LookAtTarget;
    bool m_DontShowTPSAfterCompletion = false;
    engine::Ref<engine::SceneObject> m_HolderForDestroyPlaces;
    engine::Ref<engine::SceneObject> m_HolderForAddingPlaces;
    std::vector<engine::Ref<NPC::EnemyPlace>> m_EnemyPlacesToDestroy;
    std::vector<engine::Ref<NPC::EnemyPlace>> m_EnemyPlacesToAdd;

    // The scene's own reaction when the change starts, then the player's.
    engine::Event<PlayerChangeCover> m_OnCoverChangeEvent;
    engine::Event<PlayerChangeCover> OnPlayerChangedCover;

    static void Reflect(engine::TypeBuilder<PlayerChangeCover>& t);

    // A change is under way somewhere in the mission (the reload indicator reads it).
    static bool IsChangingCover();

    void Start() override;
    void OnDestroy() override;

    PlayerCover* GetPlayerCover() const { return m_PlayerCover.Get(); }
    engine::SceneObject* LookAtTarget() const { return m_LookAtTarget.Get(); }
    bool DontShowTPSAfterCompletion() const { return m_DontShowTPSAfterCompletion; }
    int TotalBanditKilled() const { return _totalBanditKilled; }
    bool IsAlreadyApplied() const { return _isAlreadyApplied; }

    void OnEnemyDead();
    void ChangeCoverInitiated();
    void ChangeCover();
    void OnMoveTargetReached();

private:
    void OnTriggerEntered(engine::Collider& other);

    int _totalBanditKilled = 0;
    bool _isAlreadyApplied = false;
    engine::Ref<Environment::Room> _room;
    engine::UniqueListeners listeners;
    engine::Tween changeDelay;
};

}  // namespace Dorvane::Characters::Behaviours::Player
