#pragma once
// A bandit seizes a hostage when the fight starts, drags it to a fixed spot and holds it in front of
// himself; then, as the scene chooses, he fires at the player from behind it, or a countdown runs and he
// executes it when the countdown ends (the mission is lost) unless the player kills him first. Hostages
// flee to a safe spot when the room is cleared, when their captor dies, when another hostage is seized
// or at the first shot. The captor's follow-ups start switched off; the hostage taking switches them on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/characters/AlertTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dorvane::NavigationHelpers {
class MoveToTargetOnNavmesh;
}
namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::Characters {
class AICharacter;
class Hostage;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AlertController;
class GunAttackBehaviour;

// The countdown over a captor's head (the heads-up display's timer implements it).
class ICountdownDisplay {
public:
    virtual ~ICountdownDisplay() = default;
    virtual void ShowTimer(float duration, bool fillUp) = 0;
    virtual void Hide() = 0;
};

class TakeHostageBehaviour : public engine::Component, public IHostageTaker {
    DORVANE_OBJECT(TakeHostageBehaviour, engine::Component)

public:
    float m_Speed = 2.0f;
    float m_RotateSpeed = 180.0f;
    engine::Ref<Hostage> m_Target;
    std::vector<engine::Ref<engine::Component>> m_BehavioursToTurnOnAfterHoldingHostage;

    static void Reflect(engine::TypeBuilder<TakeHostageBehaviour>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void TakeHostage();
    bool HasHostageTarget() const override { return m_Target.Get() != nullptr; }
    bool HasTakenHostage() const { return _hasTakenHostage; }
    bool IsHolding() const { return holding; }

private:
    void OnArrived();
    void ReleaseHostage();

    engine::Ref<Characters::AICharacter> _aiCharacter;
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetOnNavmesh;
    engine::Ref<AlertController> _alertController;
    engine::Ref<Environment::Room> _room;
    bool _hasTakenHostage = false;
    bool holding = false;
    bool released = false;
    engine::Subscription ownDeath;
    engine::Subscription hostageDeath;
    engine::Subscription arrival;
};

class KillHeldHostage : public engine::Component {
    DORVANE_OBJECT(KillHeldHostage, engine::Component)

public:
    float m_KillDelay = 10.0f;
    float m_AttackRegisterDelay = 0.5f;
    engine::Ref<engine::SceneObject> m_BloodSpawnPosition;

    static void Reflect(engine::TypeBuilder<KillHeldHostage>& t);

    // Runs once, when first switched on, and switches itself off.
    void Start() override;
    bool IsCountingDown() const { return countdown.IsActive(); }

protected:
    virtual void HostageKillAnimationTriggerred() {}
    virtual void HostageKilled() {}

    engine::Ref<Hostage> hostage;

private:
    void KillHostage();

    engine::Tween countdown;
};

class KillHeldHostageWithPistol : public KillHeldHostage {
    DORVANE_OBJECT(KillHeldHostageWithPistol, KillHeldHostage)

public:
    static void Reflect(engine::TypeBuilder<KillHeldHostageWithPistol>&) {}

protected:
    void HostageKillAnimationTriggerred() override;
    void HostageKilled() override;
};

class FireWhileHoldingHostage : public engine::Component {
    DORVANE_OBJECT(FireWhileHoldingHostage, engine::Component)

public:
    bool m_DontFire = false;

    static void Reflect(engine::TypeBuilder<FireWhileHoldingHostage>& t);
    void Start() override;
};

class HostageFleeBehaviour : public engine::Component {
    DORVANE_OBJECT(HostageFleeBehaviour, engine::Component)

public:
    enum class FleeTrigger : std::int32_t { RoomComplete = 0, AbductorKilled = 1, OtherGotHeldHostage = 2, FirstGunShot = 3 };

    engine::Ref<engine::SceneObject> m_SafeSpot;
    float m_MoveToSafetyDelay = 1.0f;
    bool m_IsVulnerableDuringFlee = true;
    engine::Ref<engine::SceneObject> m_HealthBarUI;
    FleeTrigger m_FleeAfter = FleeTrigger::RoomComplete;
    std::string m_ThanksSFX;

    static void Reflect(engine::TypeBuilder<HostageFleeBehaviour>& t);
    void Awake() override;
    void Start() override;

    void MoveToSafety();
    void GotSaved();
    bool IsFleeing() const { return fleeing; }

private:
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetOnNavmesh;
    engine::Ref<Environment::Room> _room;
    engine::Ref<Hostage> _hostage;
    bool fleeing = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
