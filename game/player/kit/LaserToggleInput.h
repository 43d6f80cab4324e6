#pragma once
// Beside the character: the laser toggle input, and the equipped laser hidden while aiming or running
// (when the laser asks for it) and put back to its toggled state afterwards.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/input/InputAction.h"

namespace engine {
class Animator;
}

namespace Tessaly::Brackwell {

class InventoryBehaviour;
class LaserBehaviour;

class LaserToggleInput final : public engine::Component {
    DORVANE_OBJECT(LaserToggleInput, engine::Component)

public:
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<InventoryBehaviour> m_InventoryBehaviour;

    static void Reflect(engine::TypeBuilder<LaserToggleInput>& t);

    // Input-action callback: toggles on the performed phase.
    void Input(const engine::InputActionContext& context);
    void Toggle();

    void Update() override;

private:
    LaserBehaviour* EquippedLaser() const;

    bool wasAiming = false;
    bool wasRunning = false;
};

}  // namespace Tessaly::Brackwell
