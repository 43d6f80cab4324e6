#pragma once
// A part that falls off once the character's health drops to a fraction of its maximum.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace Dorvane::Characters {

class Character;
class Health;

class DetachablePart : public engine::Component {
    DORVANE_OBJECT(DetachablePart, engine::Component)

public:
    engine::Vec3 m_DropForce{0.0f, 2.0f, 0.0f};
    float m_DetatchAtHealth = 0.5f;  // a fraction of MaxHealth

    static void Reflect(engine::TypeBuilder<DetachablePart>& t);

    void Awake() override;
    bool IsDetached() const { return detached; }

private:
    void OnDamage();

    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Dorvane::Characters::Health> health;
    engine::Subscription damage;
    engine::Tween colliderOn;
    bool detached = false;
};

}  // namespace Dorvane::Characters
