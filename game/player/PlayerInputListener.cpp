/*
 * Routes input actions to the character and crouching components and keeps the blocked state that
 * gates move and look. Awake finds the components, Start hooks the mission events and binds the
 * actions, and each callback then filters by block or phase before forwarding. The blocked state
 * combines a flag and a hold count; SetInputBlocked and HoldInput change one each and share
 * InputBlockStatusChanged to tell the rest of the game.
 */
#include "game/player/PlayerInputListener.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/PlayerInput.h"
#include "game/flow/LevelController.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/CrouchingInput.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::Player {

int PlayerInputListener::AimSensitivity = PlayerInputListener::kDefaultAimSensitivity;

namespace {
// The setting is static, so no component's destruction restores it; this registration supplies the
// way back to the default.
const engine::StaticResetRegistration resetSensitivity{
    "Dorvane::PlayerInputListener::AimSensitivity", [] { PlayerInputListener::AimSensitivity = PlayerInputListener::kDefaultAimSensitivity; }};
}  // namespace

void PlayerInputListener::Reflect(engine::TypeBuilder<PlayerInputListener>& t) {
    t.Field("m_FireButton", &PlayerInputListener::m_FireButton);
    t.Field("m_InputBlocked", &PlayerInputListener::m_InputBlocked);
}

// Linear between the ends: the default 5 gives 0.1 + 1.9 * 0.5 = 1.05, close to unscaled input. A
// setting of 15 is capped to the same 2.0 as 10.
float PlayerInputListener::SensitivityFactor(int sensitivity) {
    const float s = static_cast<float>(sensitivity) / 10.0f;
    return s < 0.0f ? 0.1f : 0.1f + 1.9f * std::min(s, 1.0f);
}

void PlayerInputListener::Awake() {
    _character.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _crouchingInput.Reset(GetComponentInChildren<Tessaly::Brackwell::CrouchingInput>());
}

void PlayerInputListener::Start() {
    if (LevelController* level = LevelController::Instance()) {
        missionEvents.Listen(level->OnMissionFailed, [this] { SetInputBlocked(true); });
        // Revival clears the flag only; a hold still in force keeps the input blocked.
        missionEvents.Listen(level->OnMissionRevived, [this] { SetInputBlocked(false); });
    }
    // Relies on the lookup in Awake: when a character was found, the fire action is left out of
    // this binding.
    if (auto* playerInput = GetComponent<engine::PlayerInput>()) BindActions(playerInput->Actions(), !_character);
}

void PlayerInputListener::OnDestroy() {
    // The handlers capture this component, so they are dropped before it goes away.
    missionEvents.Clear();
    actionSubscriptions.clear();
}

// Notifies even when the value is unchanged or a hold keeps the input blocked, so listeners may
// receive the same state twice in a row.
void PlayerInputListener::SetInputBlocked(bool value) {
    m_InputBlocked = value;
    InputBlockStatusChanged();
}

void PlayerInputListener::HoldInput(bool hold) {
    const bool before = InputBlocked();
    // Holds nest: after two holds, one release leaves a count of 1 and input stays blocked. The
    // floor at 0 keeps a surplus release from cancelling out the next hold.
    inputHolds = std::max(0, inputHolds + (hold ? 1 : -1));
    // A hold taken while the flag is already set changes nothing visible, so it raises no event.
    if (InputBlocked() != before) InputBlockStatusChanged();
}

void PlayerInputListener::InputBlockStatusChanged() {
    const bool blocked = InputBlocked();
    if (engine::OnScreenButton* button = m_FireButton.Get()) button->GetObject().SetActive(!blocked);
    OnInputBlockChanged.Raise(blocked);
}

void PlayerInputListener::BindActions(engine::InputActionMap& map, bool bindFire) {
    using Handler = void (PlayerInputListener::*)(const engine::InputActionContext&);
    struct Binding {
        const char* action;
        Handler handler;
    };
    const Binding bindings[] = {
        {kActionMove, &PlayerInputListener::OnMove},
        {kActionLook, &PlayerInputListener::OnLook},
        {kActionReload, &PlayerInputListener::OnReload},
        {kActionFire, &PlayerInputListener::OnFire},
        {kActionWeaponChange, &PlayerInputListener::OnWeaponChanged},
        {kActionCrouch, &PlayerInputListener::OnCrouch},
    };
    // Makes a second call replace the earlier binding; otherwise one press would reach each
    // callback twice.
    actionSubscriptions.clear();
    for (const Binding& binding : bindings) {
        if (binding.handler == &PlayerInputListener::OnFire && !bindFire) continue;
        engine::InputAction* action = map.FindAction(binding.action);
        // An action the map lacks is skipped and the others still bind.
        if (!action) continue;
        // Copied out of the local table, because the lambda outlives this function.
        const Handler handler = binding.handler;
        auto call = [this, handler](const engine::InputActionContext& context) { (this->*handler)(context); };
        actionSubscriptions.push_back(action->OnStarted.Subscribe(call));
        actionSubscriptions.push_back(action->OnPerformed.Subscribe(call));
        actionSubscriptions.push_back(action->OnCanceled.Subscribe(call));
    }
}

void PlayerInputListener::OnMove(const engine::InputActionContext& context) {
    if (InputBlocked()) return;
    if (_character) _character->Move(context.ReadValue<engine::Vec2>());
}

void PlayerInputListener::OnLook(const engine::InputActionContext& context) {
    if (InputBlocked()) return;
    Look(context.ReadValue<engine::Vec2>());
}

void PlayerInputListener::Look(engine::Vec2 input) {
    // The block is tested again here because Look is public and can be called without passing
    // through OnLook.
    if (InputBlocked() || !_character) return;
    _character->Look(input * SensitivityFactor(AimSensitivity));
}

void PlayerInputListener::OnReload(const engine::InputActionContext& context) {
    if (context.Performed() && _character) _character->Reload();
}

void PlayerInputListener::OnFire(const engine::InputActionContext& context) {
    // The context goes on unfiltered, so the character sees every phase, the release as well as
    // the press.
    if (_character) _character->OnTryFire(context);
}

void PlayerInputListener::OnWeaponChanged(const engine::InputActionContext& context) {
    // One press reports started, performed and cancelled: only the performed phase switches, so one
    // press is one switch.
    if (context.Performed() && _character) _character->OnTryInventoryNext(1);
}

void PlayerInputListener::OnCrouch(const engine::InputActionContext& context) {
    if (context.Performed() && _crouchingInput) _crouchingInput->Crouch();
}

void PlayerInputListener::SetInputEnabled(bool enabled) {
    // Leaves the flag and the hold count alone and raises no block event.
    if (auto* playerInput = GetComponent<engine::PlayerInput>()) playerInput->SetEnabled(enabled);
}

}  // namespace Dorvane::Characters::Behaviours::Player
