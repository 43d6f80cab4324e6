/*
 * Drives the first-person character: input handlers record held buttons or start actions, and
 * Update turns them into aiming, running, automatic fire, animator parameters and camera fields of
 * view. Start launches a routine that asks the inventory for a weapon until one appears, and
 * weapon work is skipped until then. The action flags, such as reloading or holstering, are the
 * shared state: the predicates read them to keep actions from overlapping, and setting up a weapon
 * clears them when there is a character animator.
 */
#include "game/player/kit/Character.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/player/WeaponOverride.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/LookScaling.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/RecoilHelper.h"
#include "game/player/kit/Weapon.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tessaly::Brackwell {

void Character::Reflect(engine::TypeBuilder<Character>& t) {
    t.Field("lowerWeapon", &Character::lowerWeapon)
        .Field("startingWeapon", &Character::startingWeapon)
        .Field("inventory", &Character::inventory)
        .Field("grenadesUnlimited", &Character::grenadesUnlimited)
        .Field("grenadeTotal", &Character::grenadeTotal)
        .Field("grenadeSpawnOffset", &Character::grenadeSpawnOffset)
        .Field("prefabGrenade", &Character::prefabGrenade)
        .Field("knife", &Character::knife)
        .Field("vCameraWorld", &Character::vCameraWorld)
        .Field("cameraDepth", &Character::cameraDepth)
        .Field("dampTimeTurning", &Character::dampTimeTurning)
        .Field("dampTimeLocomotion", &Character::dampTimeLocomotion)
        .Field("dampTimeAiming", &Character::dampTimeAiming)
        .Field("runningInterpolationSpeed", &Character::runningInterpolationSpeed)
        .Field("aimingSpeedMultiplier", &Character::aimingSpeedMultiplier)
        .Field("characterAnimator", &Character::characterAnimator)
        .Field("fieldOfView", &Character::fieldOfView)
        .Field("fieldOfViewRunningMultiplier", &Character::fieldOfViewRunningMultiplier)
        .Field("fieldOfViewWeapon", &Character::fieldOfViewWeapon)
        .Field("audioClipsMelee", &Character::audioClipsMelee)
        .Field("audioClipsGrenadeThrow", &Character::audioClipsGrenadeThrow)
        .Field("holdToRun", &Character::holdToRun)
        .Field("holdToAim", &Character::holdToAim)
        .Field("isExtendedScopeNeeded", &Character::isExtendedScopeNeeded)
        .Field("m_DelayForStopScoping", &Character::m_DelayForStopScoping)
        .Field("recoilHelper", &Character::recoilHelper)
        .Field("m_AimDownExtraDelay", &Character::m_AimDownExtraDelay);
}

Character::Character() = default;
Character::~Character() = default;

float Character::Now() const { return static_cast<float>(GetWorld().GetTime().TimeSinceStart()); }
float Character::DeltaTime() const { return GetWorld().GetTime().DeltaTime(); }

// ---------------------------------------------------------------- set-up

void Character::Awake() {
    cursorLocked = true;
    UpdateCursorState();
    movementBehaviour = GetComponent<MovementBehaviour>();
    Dorvane::Data::WeaponData* start = startingWeapon.Get();
    // The override's answer replaces the configured weapon outright, with no return to
    // startingWeapon if that answer is null. It has to be settled before the inventory is
    // initialised with it.
    if (auto* override = GetComponent<Dorvane::WeaponOverride>()) start = override->GetCurrentWeaponData();
    if (inventory) inventory->Init(start);
}

void Character::Start() {
    grenadeCount = grenadeTotal;
    if (knife) knife->SetActive(false);
    // Layer indices belong to a controller, so they are read here for the initial one and again
    // when RefreshWeaponSetup puts in a weapon's own.
    if (engine::Animator* animator = characterAnimator.Get()) {
        layerHolster = animator->GetLayerIndex(kLayerHolster);
        layerActions = animator->GetLayerIndex(kLayerActions);
        layerOverlay = animator->GetLayerIndex(kLayerOverlay);
    }
    // The comparison with the main camera keeps the depth camera from being stacked as an overlay
    // on itself.
    if (cameraDepth)
        if (engine::Camera* main = engine::Camera::Main(GetWorld()); main && main != cameraDepth.Get()) main->AddOverlay(*cameraDepth);
    // The rig's own actions, when it carries them (the phone's controls call the handlers directly).
    if (auto* playerInput = GetComponent<engine::PlayerInput>()) BindActions(playerInput->Actions());
    setupRoutine = StartRoutine(WeaponSetupRoutine());
}

// Tries once per frame and ends with the first weapon found. The second test inside the loop
// avoids waiting one more frame after a success.
engine::Routine Character::WeaponSetupRoutine() {
    while (!equippedWeapon) {
        RefreshWeaponSetup();
        if (equippedWeapon) break;
        co_await engine::NextFrame{};
    }
}

// Takes over whatever the inventory has equipped, null included. The comparison for the burst must
// come before equippedWeapon is overwritten, and the controller must be in place before the layer
// indices are looked up.
void Character::RefreshWeaponSetup() {
    WeaponBehaviour* next = inventory ? inventory->GetEquippedWeapon() : nullptr;
    // The rest of a burst belongs to the weapon that started it.
    if (next != equippedWeapon.Get()) _burstFireTween.Kill();
    equippedWeapon = next;
    if (!equippedWeapon) return;
    if (engine::Animator* animator = characterAnimator.Get()) {
        if (engine::AnimatorController* controller = equippedWeapon->GetAnimatorController()) {
            animator->SetController(controller);
            layerHolster = animator->GetLayerIndex(kLayerHolster);
            layerActions = animator->GetLayerIndex(kLayerActions);
            layerOverlay = animator->GetLayerIndex(kLayerOverlay);
        }
        // A new controller starts every layer afresh: a clip that was running will never send its end
        // event, so its flag would block the other actions for the rest of the mission.
        ClearActionFlags();
        // Written again because the new controller does not know that the weapon was put away
        // before the change.
        animator->SetBool(kParameterHolstered, holstered);
    }
    weaponAttachmentManager = equippedWeapon->GetAttachmentManager();
    if (!weaponAttachmentManager) return;
    // These two are fallbacks: EquippedScope and EquippedMagazine ask the manager first and use
    // them only when it is gone.
    equippedWeaponScope = weaponAttachmentManager->GetEquippedScope();
    equippedWeaponMagazine = weaponAttachmentManager->GetEquippedMagazine();
}

// Resets the flags together with the matching animator bools, so the animator does not stay in a
// reload that the code regards as over. The holstered flag is left alone, because it is a lasting
// state and not an action under way.
void Character::ClearActionFlags() {
    reloading = inspecting = throwingGrenade = meleeing = holstering = bolting = false;
    if (engine::Animator* animator = characterAnimator.Get()) {
        animator->SetBool(AHashes::Reloading, false);
        animator->SetBool(AHashes::Bolt, false);
    }
}

// A switching flag left set would keep Update from taking up a weapon that was equipped directly
// on the inventory.
void Character::OnDisable() {
    // The routines stop with the object: nothing may stay marked as under way.
    switching = false;
    automaticReloadPending = false;
}

// The callbacks stored by BindActions capture this object's pointer, so their subscriptions are
// released here, along with any tweens still waiting to run.
void Character::OnDestroy() {
    _burstFireTween.Kill();
    _stopScopingTween.Kill();
    _aimDownTween.Kill();
    _aimDownReleaseTween.Kill();
    actionSubscriptions.clear();
}

// Asked of the manager each time: the weapon applies its attachments when it first shows, which may be
// after the set-up, and the armory may change them.
ScopeBehaviour* Character::EquippedScope() const {
    if (WeaponAttachmentManagerBehaviour* manager = weaponAttachmentManager.Get()) return manager->GetEquippedScope();
    return equippedWeaponScope.Get();
}

MagazineBehaviour* Character::EquippedMagazine() const {
    if (WeaponAttachmentManagerBehaviour* manager = weaponAttachmentManager.Get()) return manager->GetEquippedMagazine();
    return equippedWeaponMagazine.Get();
}

bool Character::HasUsableWeapon() const { return equippedWeapon.Get() != nullptr; }

// ---------------------------------------------------------------- frame

void Character::Update() {
    // A weapon equipped on the inventory directly (an offer handing over its weapon) is taken up here;
    // a switch of our own sets the new weapon up when it ends.
    if (inventory && !switching && equippedWeapon && inventory->GetEquippedWeapon() && inventory->GetEquippedWeapon() != equippedWeapon.Get())
        RefreshWeaponSetup();

    // Aiming is settled first because CanRun refuses while it is true. The field wasAiming keeps
    // last frame's value until late in Update, which is how the scope hears only of changes and
    // not of every aimed frame.
    aiming = hasStartedAiming && CanAim();
    running = holdingButtonRun && CanRun();

    if (ScopeBehaviour* scope = EquippedScope()) {
        if (aiming && !wasAiming) scope->OnAim();
        else if (!aiming && wasAiming) scope->OnAimStop();
    }

    // Nothing below may touch a weapon before the set-up routine has found one (an empty loadout, a
    // copy that failed to load, the first frames of preloading).
    if (holdingButtonFire && HasUsableWeapon()) AutomaticFire();

    UpdateAnimator();

    const float dt = DeltaTime();
    // Read back after UpdateAnimator has pushed the new target, so the camera zoom follows the
    // same damped value as the animation.
    if (engine::Animator* animator = characterAnimator.Get()) aimingAlpha = animator->GetFloat(AHashes::AimingAlpha);
    const bool crouching = IsCrouching();
    // Closes a share of the remaining gap: at 0.02 seconds that is 24 percent, so 0 becomes 0.24
    // and then about 0.42. The clamp keeps a long frame from overshooting.
    crouchingAlpha += ((crouching ? 1.0f : 0.0f) - crouchingAlpha) * std::clamp(dt * 12.0f, 0.0f, 1.0f);
    runningAlpha += ((running ? 1.0f : 0.0f) - runningAlpha) * std::clamp(dt * runningInterpolationSpeed, 0.0f, 1.0f);

    UpdateFieldOfView();

    wasAiming = aiming;
    if (aiming) {
        ScopeBehaviour* scope = EquippedScope();
        // Without a scope the value stays 0 even while aiming.
        weaponFOV = scope ? scope->GetFieldOfViewMultiplierAimWeapon() * scope->GetWeaponScopeFOV() : 0.0f;
    } else {
        weaponFOV = 0.0f;
    }

    // The damped value creeps toward 1, so 0.99 already counts as fully aimed. While
    // isAimingCompleted is set the call is not repeated.
    if (aimingAlpha > 0.99f && hasStartedAiming && !isAimingCompleted) AimingCompleted();
}

// Runs each frame while the fire button is held. The caller must have checked for a weapon, since
// the pointer is used here without a test.
void Character::AutomaticFire() {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (CanPlayAnimationFire() && weapon->HasAmmunition() && weapon->IsAutomatic()) {
        // The rate is in rounds per minute: 600 gives 60 / 600, so more than 0.1 seconds must pass
        // between shots. A rate of zero or less fires nothing and is never divided by.
        const float rpm = weapon->GetRateOfFire();
        if (rpm > 0.0f && Now() - lastShotTime > 60.0f / rpm) Fire();
        return;
    }
    // Reached when the weapon is busy, empty or not automatic. Waiting for the next round returns
    // above, so the shot count and recoil carry on through a held burst.
    shotsFired = 0;
    if (recoilHelper) recoilHelper->Reset();
}

void Character::UpdateFieldOfView() {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return;
    const float aim = std::clamp(aimingAlpha, 0.0f, 1.0f);
    if (vCameraWorld) {
        // With a running multiplier of 1.1 and runningAlpha at 0.5 the factor is 1.05. A base of
        // 60 with an aim multiplier of 0.5, half aimed, gives 45, and the two together give 47.25
        // degrees.
        const float run = 1.0f + (fieldOfViewRunningMultiplier - 1.0f) * std::clamp(runningAlpha, 0.0f, 1.0f);
        const float aimed = fieldOfView * weapon->GetFieldOfViewMultiplierAim();
        vCameraWorld->SetFieldOfView(run * (fieldOfView + (aimed - fieldOfView) * aim));
    }
    // The weapon's camera zooms from its own base angle and is not widened by running.
    if (cameraDepth) {
        const float aimed = fieldOfViewWeapon * weapon->GetFieldOfViewMultiplierAimWeapon();
        cameraDepth->SetFieldOfView(fieldOfViewWeapon + (aimed - fieldOfViewWeapon) * aim);
    }
}

void Character::UpdateAnimator() {
    engine::Animator* animator = characterAnimator.Get();
    if (!animator) return;
    WeaponBehaviour* weapon = equippedWeapon.Get();
    // A shell-by-shell reload ends once the magazine is full.
    if (weapon && animator->GetBool(AHashes::Reloading) && weapon->GetAmmunitionTotal() - weapon->GetAmmunitionCurrent() <= 0) {
        animator->SetBool(AHashes::Reloading, false);
        // The weapon has an animator of its own with the same parameter, and it must leave the
        // reload together with the character's.
        if (engine::Animator* own = weapon->GetAnimator()) own->SetBool(AHashes::Reloading, false);
    }
    const float dt = DeltaTime();
    const engine::Vec2 move = axisMovement;
    animator->SetFloat(AHashes::LeaningForward, std::clamp(move.y, 0.0f, 1.0f), 0.5f, dt);
    // The two axes are added and capped, so a diagonal of 0.7 and 0.7 counts as full movement, 1,
    // and not 1.4.
    animator->SetFloat(AHashes::Movement, std::min(std::abs(move.x) + std::abs(move.y), 1.0f), dampTimeLocomotion, dt);
    animator->SetFloat(AHashes::Turning, std::abs(axisLook.x), dampTimeTurning, dt);
    animator->SetFloat(AHashes::Horizontal, move.x, dampTimeLocomotion, dt);
    animator->SetFloat(AHashes::Vertical, move.y, dampTimeLocomotion, dt);
    animator->SetFloat(AHashes::AimingAlpha, aiming ? 1.0f : 0.0f, dampTimeAiming, dt);
    MovementBehaviour* movement = movementBehaviour.Get();
    // Off the ground, or without a movement component, the play rate is damped toward 0, so the
    // locomotion clips slow down instead of stepping in the air.
    animator->SetFloat(kParameterPlayRateLocomotion, movement && movement->IsGrounded() ? 1.0f : 0.0f, 0.2f, dt);
    if (movement) {
        animator->SetFloat(AHashes::PlayRateLocomotionForward, movement->GetMultiplierForward(), 0.2f, dt);
        animator->SetFloat(AHashes::PlayRateLocomotionSideways, movement->GetMultiplierSideways(), 0.2f, dt);
        animator->SetFloat(AHashes::PlayRateLocomotionBackwards, movement->GetMultiplierBackwards(), 0.2f, dt);
    }
    animator->SetFloat(AHashes::AimingSpeedMultiplier, aimingSpeedMultiplier);
    animator->SetBool(AHashes::Aim, aiming);
    animator->SetBool(AHashes::Running, running);
    animator->SetBool(AHashes::Crouching, IsCrouching());
}

// ---------------------------------------------------------------- queries

bool Character::IsLowered() const { return lowerWeapon && lowerWeapon->IsLowered(); }

bool Character::IsCrouching() const { return movementBehaviour && movementBehaviour->IsCrouching(); }

// Before the set-up has found a weapon object, the answer comes from the inventory's own record.
Dorvane::Data::WeaponData* Character::GetEquippedWeaponData() {
    if (WeaponBehaviour* weapon = equippedWeapon.Get()) return weapon->WeaponData();
    return inventory ? inventory->GetEquipped() : nullptr;
}

// Damage belongs to the concrete Weapon class, hence the cast. Any other kind of weapon, or none,
// reports 0 here and is ignored by the setter below.
int Character::GetEquippedWeaponDamage() const {
    const auto* weapon = dynamic_cast<const Weapon*>(equippedWeapon.Get());
    return weapon ? weapon->GetDamage() : 0;
}

void Character::SetEquippedWeaponDamage(int damage) {
    if (auto* weapon = dynamic_cast<Weapon*>(equippedWeapon.Get())) weapon->SetDamage(damage);
}

// ---------------------------------------------------------------- predicates

bool Character::ActionFlagsClear() const { return !meleeing && !throwingGrenade && !reloading && !bolting && !inspecting; }

// Clear action flags are not enough: holstered is the lasting state and holstering the movement
// between states, and either one means the weapon is not ready in the hand.
bool Character::CanPlayAnimationFire() const { return !holstered && !holstering && ActionFlagsClear(); }

bool Character::CanPlayAnimationReload() const {
    // A reload started while the weapon goes away would be cut by the switch and never end.
    if (holstered || holstering) return false;
    // Bolting is not in this list, unlike in ActionFlagsClear, so it does not hold back a reload.
    if (reloading || meleeing || throwingGrenade || inspecting) return false;
    const WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return false;
    // Refuses just one case: a full weapon that does not allow reloading when full.
    return !(!weapon->CanReloadWhenFull() && weapon->IsFull());
}

bool Character::CanPlayAnimationGrenadeThrow() const {
    if (holstered || holstering || !ActionFlagsClear()) return false;
    // With unlimited grenades the count is not looked at, so a count of 0 does not block the
    // throw.
    return grenadesUnlimited || grenadeCount != 0;
}

bool Character::CanPlayAnimationMelee() const { return !holstered && !holstering && ActionFlagsClear(); }

// Does not test holstered, because the same action also brings the weapon back out.
bool Character::CanPlayAnimationHolster() const { return ActionFlagsClear(); }

// A weapon that is put away can still be exchanged; only the movement in or out blocks the change.
bool Character::CanChangeWeapon() const { return !holstering && ActionFlagsClear(); }

bool Character::CanPlayAnimationInspect() const { return !holstered && !holstering && ActionFlagsClear(); }

// Bolting does not end the aim, so the view can stay aimed while the bolt is worked. Reloading
// ends it unless the weapon allows an aimed reload.
bool Character::CanAim() const {
    if (holstered || inspecting || meleeing || throwingGrenade || holstering) return false;
    if (reloading) {
        const WeaponBehaviour* weapon = equippedWeapon.Get();
        if (!weapon || !weapon->CanReloadAimed()) return false;
    }
    return true;
}

bool Character::CanRun() const {
    if (inspecting || bolting || IsCrouching() || meleeing || throwingGrenade || reloading || aiming) return false;
    const WeaponBehaviour* weapon = equippedWeapon.Get();
    // Holding fire prevents running only while there are rounds to shoot; with an empty weapon the
    // run goes on.
    if (holdingButtonFire && weapon && weapon->HasAmmunition()) return false;
    // Needs forward input and no full sideways push: a diagonal of 0.71 and 0.71 may run, while an
    // x within 0.01 of 1 or -1 may not.
    return axisMovement.y > 0.0f && !(std::abs(std::abs(axisMovement.x) - 1.0f) < 0.01f);
}

// ---------------------------------------------------------------- direct input

void Character::Move(const engine::Vec2& movementValue) { axisMovement = cursorLocked ? movementValue : engine::Vec2(0.0f); }

// The vector is set afresh on each call, so the scaling below does not build up. Without a weapon
// or a scope it stays as it came in, with neither the screen nor the aiming factor applied.
void Character::Look(const engine::Vec2& lookVector) {
    axisLook = cursorLocked ? lookVector : engine::Vec2(0.0f);
    ScopeBehaviour* scope = EquippedScope();
    if (!equippedWeapon || !scope) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (input && input->IsMobilePlatform()) axisLook = LookScaling::ForScreen(axisLook, input->Dpi());
    axisLook *= aiming ? scope->GetMultiplierMouseSensitivity() : 1.0f;
}

// Needs an input system to show any effect, but cursorLocked itself still gates Move, Look and
// most of the handlers without one.
void Character::UpdateCursorState() {
    engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input) return;
    input->SetCursorVisible(!cursorLocked);
    input->SetCursorLock(cursorLocked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}

void Character::TurnOnFirstPersonDepthCamera(bool on) {
    if (cameraDepth) cameraDepth->GetObject().SetActive(on);
}

// Values above 0 step to the next weapon and all others, 0 included, to the last index. A target
// equal to the equipped index is dropped, so the same weapon is not equipped again.
void Character::OnTryInventoryNext(int scrollValue) {
    if (!inventory) return;
    const int target = scrollValue > 0 ? inventory->GetNextIndex() : inventory->GetLastIndex();
    if (target != inventory->GetEquippedIndex() && CanChangeWeapon()) EquipWeapon(target);
}

// ---------------------------------------------------------------- input actions

void Character::BindActions(engine::InputActionMap& map) {
    using Handler = void (Character::*)(const engine::InputActionContext&);
    struct Binding {
        const char* action;
        Handler handler;
    };
    const Binding bindings[] = {
        {kActionFire, &Character::OnTryFire},         {kActionReload, &Character::OnTryPlayReload},
        {kActionInspect, &Character::OnTryInspect},   {kActionHolster, &Character::OnTryHolster},
        {kActionGrenade, &Character::OnTryThrowGrenade}, {kActionMelee, &Character::OnTryMelee},
        {kActionRun, &Character::OnTryRun},           {kActionJump, &Character::OnTryJump},
        {kActionLockCursor, &Character::OnLockCursor}, {kActionTutorial, &Character::OnUpdateTutorial},
    };
    // Every handler is subscribed to all three phases and picks out the ones it needs from the
    // context.
    for (const Binding& binding : bindings) {
        engine::InputAction* action = map.FindAction(binding.action);
        // A map may lack some of these actions; those handlers simply stay unbound.
        if (!action) continue;
        // Copied so that the callback holds its own value: the bindings table is local and gone
        // once this method returns.
        const Handler handler = binding.handler;
        auto call = [this, handler](const engine::InputActionContext& context) { (this->*handler)(context); };
        actionSubscriptions.push_back(action->OnStarted.Subscribe(call));
        actionSubscriptions.push_back(action->OnPerformed.Subscribe(call));
        actionSubscriptions.push_back(action->OnCanceled.Subscribe(call));
    }
}

void Character::OnTryPlayReload(const engine::InputActionContext&) {}

void Character::OnTryInspect(const engine::InputActionContext& context) {
    // The handler also receives the started and canceled phases; without the phase test one press
    // could try to start the action more than once.
    if (!cursorLocked || !context.Performed()) return;
    if (CanPlayAnimationInspect()) PlayInspect();
}

void Character::OnTryHolster(const engine::InputActionContext& context) {
    if (!cursorLocked) return;
    if (meleeing || throwingGrenade || reloading || bolting || inspecting) return;
    // With the weapon away, started brings it out and sets unholsteredOnPress, and performed then
    // only clears that mark. With the weapon out, started does nothing and performed puts it away.
    // Canceled clears the mark if performed never came, so it cannot swallow a later press.
    if (context.Started()) {
        if (!holstered) return;
        SetHolstered(false);
        holstering = true;
        // A button sends its performed phase with the same press: it must not put the weapon away again.
        unholsteredOnPress = true;
    } else if (context.Performed()) {
        if (std::exchange(unholsteredOnPress, false)) return;
        SetHolstered(!holstered);
        // Stays set after this call, which blocks firing, aiming, reloading and weapon changes
        // while the weapon moves.
        holstering = true;
    } else if (context.Canceled()) {
        unholsteredOnPress = false;
    }
}

void Character::OnTryThrowGrenade(const engine::InputActionContext& context) {
    if (!cursorLocked || !context.Performed()) return;
    if (CanPlayAnimationGrenadeThrow()) PlayGrenadeThrow();
}

void Character::OnTryMelee(const engine::InputActionContext& context) {
    if (!cursorLocked || !context.Performed()) return;
    if (CanPlayAnimationMelee()) PlayMelee();
}

void Character::OnTryRun(const engine::InputActionContext& context) {
    if (!cursorLocked) return;
    // In hold mode the wish to run lasts from started to canceled; otherwise each performed phase
    // flips it. It is only a wish, since Update combines it with CanRun on every frame.
    if (holdToRun) {
        if (context.Started()) holdingButtonRun = true;
        else if (context.Canceled()) holdingButtonRun = false;
    } else if (context.Performed()) {
        holdingButtonRun = !holdingButtonRun;
    }
}

void Character::OnTryJump(const engine::InputActionContext& context) {
    if (!cursorLocked || !context.Performed()) return;
    // No action flag is consulted, so a reload or a melee does not hold back the request to jump.
    if (movementBehaviour) movementBehaviour->Jump();
}

void Character::OnLockCursor(const engine::InputActionContext& context) {
    if (!context.Performed()) return;
    // Does not require a locked cursor as the action handlers do; otherwise this action could
    // release the cursor but never lock it again.
    cursorLocked = !cursorLocked;
    UpdateCursorState();
}

// The text shows for as long as the button is held, whether or not the cursor is locked; the
// performed phase changes nothing.
void Character::OnUpdateTutorial(const engine::InputActionContext& context) {
    if (context.Started()) tutorialTextVisible = true;
    else if (context.Canceled()) tutorialTextVisible = false;
}

}  // namespace Tessaly::Brackwell
