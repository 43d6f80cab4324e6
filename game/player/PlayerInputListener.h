#pragma once
// The player's one entry for input actions: move and look go to the kit's action controller unless the
// input is blocked (on a run, a cover change, focus shots, a failed mission); fire, reload, weapon change
// and crouch always pass. The look is scaled by the game-wide aim sensitivity.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/UniqueListeners.h"
#include "engine/input/InputAction.h"
#include "game/flow/PlayerLink.h"

#include <vector>

namespace engine {
class InputActionMap;
class OnScreenButton;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
class CrouchingInput;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Characters::Behaviours::Player {

class PlayerInputListener final : public engine::Component, public IPlayerInput {
    DORVANE_OBJECT(PlayerInputListener, engine::Component)

public:
    static constexpr const char* kActionMove = "Move";
    static constexpr const char* kActionLook = "Look";
    static constexpr const char* kActionFire = "Fire";
    static constexpr const char* kActionReload = "Reload";
    static constexpr const char* kActionWeaponChange = "Weapon Change";
    static constexpr const char* kActionCrouch = "Crouch";
    static constexpr int kDefaultAimSensitivity = 5;

    // Hidden while input is blocked.
    engine::Ref<engine::OnScreenButton> m_FireButton;
    bool m_InputBlocked = false;

    // The aim sensitivity setting (0 to 10); the settings screen writes it, it outlives scenes.
    static int AimSensitivity;
    // The look factor for a sensitivity: 0.1 at 0 (and below), 2.0 at 10 and above.
    static float SensitivityFactor(int sensitivity);

    // Raised with the block on every status change.
    engine::Event<PlayerInputListener, bool> OnInputBlockChanged;

    static void Reflect(engine::TypeBuilder<PlayerInputListener>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Blocked by the game (runs, failure) or held by a cut-away.
    bool InputBlocked() const { return m_InputBlocked || inputHolds > 0; }
    void SetInputBlocked(bool value);
    // A cut-away (the focus shot) blocks input for its length without touching the game's own block,
    // so whatever the game set before or meanwhile stands once it lets go.
    void HoldInput(bool hold);
    bool InputHeld() const { return inputHolds > 0; }
    // Shows or hides the fire button and raises OnInputBlockChanged with the current block.
    void InputBlockStatusChanged();

    // Binds the actions of these names in `map` to the callbacks below. The kit's action controller
    // takes the fire action itself when it reads the same input, so fire is bound here only on request.
    void BindActions(engine::InputActionMap& map, bool bindFire);

    void OnMove(const engine::InputActionContext& context);
    void OnLook(const engine::InputActionContext& context);
    void OnReload(const engine::InputActionContext& context);
    void OnFire(const engine::InputActionContext& context);
    void OnWeaponChanged(const engine::InputActionContext& context);
    void OnCrouch(const engine::InputActionContext& context);
    void Look(engine::Vec2 input);

    // IPlayerInput
    engine::EventSink<bool>& InputBlockChangedEvent() override { return OnInputBlockChanged; }
    // Switches the player's input component (every action) off and on, for screens that cover the game.
    void SetInputEnabled(bool enabled) override;

private:
    engine::Ref<Tessaly::Brackwell::Character> _character;
    int inputHolds = 0;
    engine::Ref<Tessaly::Brackwell::CrouchingInput> _crouchingInput;
    engine::UniqueListeners missionEvents;
    std::vector<engine::Subscription> actionSubscriptions;
};

}  // namespace Dorvane::Characters::Behaviours::Player
