#pragma once
// Walks the player to a spot without touch input: each frame it feeds the kit's action controller the
// move input a thumb would give towards the target (full until the last unit, then shrinking), says when
// the target is almost reached (within sqrt(10) stopping distances) and when it is reached, and then
// glides the player onto the spot's exact position.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"

namespace Tessaly::Brackwell {
class Character;
class MovementBehaviour;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Characters::Behaviours::Player {

class MoveToTarget final : public engine::Component {
    DORVANE_OBJECT(MoveToTarget, engine::Component)

public:
    // World units.
    float m_StoppingDistance = 0.3f;
    // Seconds of the glide onto the spot once it is reached.
    static constexpr float kSnapDuration = 0.15f;

    engine::Event<MoveToTarget> OnTargetReached;
    engine::Event<MoveToTarget> OnTargetAlmostReached;

    static void Reflect(engine::TypeBuilder<MoveToTarget>& t);

    void Awake() override;
    void Update() override;

    engine::SceneObject* Target() const { return m_Target.Get(); }
    // A different target (none included) starts a new walk; the same target changes nothing.
    void SetTarget(engine::SceneObject* target);
    bool TargetReached() const { return _targetReached; }
    bool TargetAlmostReached() const { return _targetAlmostReached; }

private:
    engine::Ref<engine::SceneObject> m_Target;
    engine::Ref<Tessaly::Brackwell::Character> _character;
    engine::Ref<Tessaly::Brackwell::MovementBehaviour> _movement;
    bool _targetReached = false;
    bool _targetAlmostReached = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player
