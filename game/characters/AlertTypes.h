#pragma once
// The wiring of the alert model: a trigger that fires once its condition is met, the record it passes,
// and the attack that an alerted enemy starts against the player.
#include "engine/events/Event.h"

namespace engine {
class SceneObject;
}

namespace Dorvane::Characters::Behaviours::NPC {

class IAlertTrigger;

struct TriggerActivationContext {
    explicit TriggerActivationContext(IAlertTrigger& trigger) : Trigger(&trigger) {}
    IAlertTrigger* Trigger;
};

class IAlertTrigger {
public:
    virtual ~IAlertTrigger() = default;
    virtual bool Triggered() const = 0;
    // (the sending trigger, its context)
    virtual engine::EventSink<IAlertTrigger&, const TriggerActivationContext&>& OnTrigger() = 0;
};

// Starts fighting the player; an attack component that is disabled ignores it.
class IAttackBehaviour {
public:
    virtual ~IAttackBehaviour() = default;
    virtual void AttackTarget(engine::SceneObject* player) = 0;
};

// A behaviour that seizes a hostage once alerted: while it is enabled and has a hostage to take, the
// alert does not start the attack (the hostage taking turns the fight on later).
class IHostageTaker {
public:
    virtual ~IHostageTaker() = default;
    virtual bool HasHostageTarget() const = 0;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
