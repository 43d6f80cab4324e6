#pragma once
// Switches an enemy, once and for good, from idle or patrol to its fight when the first of its alert
// triggers fires: shows it if it was hidden, reports to the current room, raises the alert mark and,
// 0.4 s of unscaled time later, hands the player to its attack behaviour. Death makes it deaf.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/characters/AlertTypes.h"
#include "game/characters/IAlertSource.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace Dorvane::Characters {
class AICharacter;
}

namespace Dorvane::Characters::Behaviours::NPC {

class PatrollingBehaviour;

// The mark over an enemy's head (the heads-up display's alert indicator implements it).
class IAlertIndicator {
public:
    virtual ~IAlertIndicator() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class AlertController : public engine::Component, public IAlertSource {
    DORVANE_OBJECT(AlertController, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_AlertIndicatorUI;
    bool m_LooksAtPlayer = true;
    float m_RotationSpeed = 100.0f;
    float m_AlertedMovementSpeed = 3.0f;
    bool m_CanCrouch = false;
    float m_CrouchProbability = 0.3f;
    float m_CrouchMovementSpeed = 3.0f;
    bool m_HideIfNotAlerted = false;

    engine::Event<AlertController> OnAlerted;

    static void Reflect(engine::TypeBuilder<AlertController>& t);

    void Awake() override;
    void Start() override;

    void AlertEnemy();
    void StopEverythingAndAttackPlayer();
    void StopReacting();
    void SetHideIfNotAlerted() { m_HideIfNotAlerted = true; }

    // IAlertSource
    bool IsAlert() const override { return isAlert; }
    bool HasBeenAlerted() const override { return woken; }
    engine::EventSink<>& AlertedEvent() override { return OnAlerted; }

    bool CrouchWhenAlerted() const { return _crouchWhenAlerted; }
    bool IsHidden() const { return hidden; }
    bool AttackPending() const { return _attackDelayTween.IsActive(); }
    const std::vector<IAlertTrigger*>& Triggers() const { return _alertTriggers; }

private:
    void OnDead();
    void Hide();
    IAlertIndicator* Indicator() const;
    engine::Collider* BodyCollider() const;

    std::vector<IAlertTrigger*> _alertTriggers;
    std::vector<engine::Ref<engine::SceneObject>> triggerObjects;
    engine::Ref<Dorvane::Characters::AICharacter> _aiCharacter;
    engine::Ref<engine::Animator> _animator;
    bool isAlert = false;
    bool woken = false;
    bool _crouchWhenAlerted = false;
    bool _agentWasEnabledBeforeHiding = true;
    bool hidden = false;
    engine::Tween _attackDelayTween;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
