#pragma once
// Beside the player's movement: while the player stands (nearly) still, selects every frame the
// selectable that the aim-hit selector points at and deselects the previous one; while moving, the last
// selection stays.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tessaly::Brackwell {
class MovementBehaviour;
}

namespace Dorvane {

class ISelectable;

class OutlineSelectionChecker final : public engine::Component {
    DORVANE_OBJECT(OutlineSelectionChecker, engine::Component)

public:
    static constexpr float kStillSpeed = 0.2f;

    void Awake() override;
    void LateUpdate() override;
    void CheckForSelectable();

    ISelectable* Selected() const { return selectableOwner ? _selectable : nullptr; }

private:
    ISelectable* _selectable = nullptr;
    // The component behind _selectable, which may be destroyed under it.
    engine::Ref<engine::Component> selectableOwner;
    engine::Ref<Tessaly::Brackwell::MovementBehaviour> _movementBehaviour;
};

}  // namespace Dorvane
