/*
 * Three groups of code share this class's flags. Input handlers and the automatic reload start an
 * action, which raises its flag and plays an animator state. The arms' clips then call back
 * through the CharacterBehaviour overrides to lower the flag, and in between they trigger the real
 * effects, such as spawning the grenade. A weapon switch is a routine that waits on such a flag,
 * then re-reads the inventory through RefreshWeaponSetup. Because the clip and not a timer ends an
 * action, each state played here needs a clip that sends its end event.
 */
#pragma once
// The player's first-person action controller: turns input into weapon actions and animator parameters.
// It holds the inventory, feeds the arms' animator every frame, decides which action may start (the
// Can* predicates), runs the hold-to-scope fire cycle and the timed actions (reload, weapon switch,
// holster, grenade, knife, inspect), each ended by an animation event of the arms' clips.
//
// Files: Character.cpp (set-up, frame, animator feed, predicates, input), CharacterFiring.cpp (fire,
// aim and scope), CharacterActions.cpp (reload, equip, grenade, knife, inspect, animation events).
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/input/InputAction.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/progression/IEquippedWeaponHolder.h"
#include "game/progression/WeaponData.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class InputActionMap;
class VirtualCamera;
}  // namespace engine

namespace Tessaly::Brackwell {

class LowerWeapon;
class MagazineBehaviour;
class MovementBehaviour;
class RecoilHelper;
class ScopeBehaviour;
class WeaponAttachmentManagerBehaviour;
class WeaponBehaviour;

// CharacterBehaviour is the face that the animation event handler uses, so clips can drive the
// controller without knowing this type. IEquippedWeaponHolder gives other code the equipped
// weapon's data and damage without the rest of the controller.
class Character final : public CharacterBehaviour, public Dorvane::IEquippedWeaponHolder {
    DORVANE_OBJECT_NAMED(Character, CharacterBehaviour, "Tessaly.Brackwell.Character")

public:
    // Animator layers and states of the arms' controllers.
    static constexpr const char* kLayerOverlay = "Layer Overlay";
    static constexpr const char* kLayerHolster = "Layer Holster";
    static constexpr const char* kLayerActions = "Layer Actions";
    // The grenade and knife actions look up both arm layers by name each time they play. The
    // overlay, holster and actions layers have index fields below instead.
    static constexpr const char* kLayerArmLeft = "Layer Actions Arm Left";
    static constexpr const char* kLayerArmRight = "Layer Actions Arm Right";
    static constexpr const char* kStateFire = "Fire";
    static constexpr const char* kStateFireEmpty = "Fire Empty";
    // State names are passed to the animator as text, so a rename in the arms' controllers has to
    // be repeated here. PlayReloadAnimation picks one of the three reload states.
    static constexpr const char* kStateReload = "Reload";
    static constexpr const char* kStateReloadEmpty = "Reload Empty";
    static constexpr const char* kStateReloadOpen = "Reload Open";
    static constexpr const char* kStateUnholster = "Unholster";
    static constexpr const char* kStateInspect = "Inspect";
    static constexpr const char* kStateGrenadeThrow = "Grenade Throw";
    static constexpr const char* kStateKnifeAttack = "Knife Attack";
    static constexpr const char* kParameterHolstered = "Holstered";
    static constexpr const char* kParameterReloading = "Reloading";
    static constexpr const char* kParameterPlayRateLocomotion = "Play Rate Locomotion";
    // Input actions the controller listens to when bound (BindActions).
    static constexpr const char* kActionFire = "Fire";
    static constexpr const char* kActionReload = "Reload";
    static constexpr const char* kActionInspect = "Inspect";
    static constexpr const char* kActionHolster = "Holster";
    static constexpr const char* kActionGrenade = "Grenade";
    static constexpr const char* kActionMelee = "Melee";
    static constexpr const char* kActionRun = "Run";
    static constexpr const char* kActionJump = "Jump";
    static constexpr const char* kActionLockCursor = "Lock Cursor";
    static constexpr const char* kActionTutorial = "Tutorial";

    // ---- authored ----
    engine::Ref<LowerWeapon> lowerWeapon;
    engine::Ref<Dorvane::Data::WeaponData> startingWeapon;
    engine::Ref<InventoryBehaviour> inventory;
    // When true, Grenade() spawns the grenade without lowering grenadeCount.
    bool grenadesUnlimited = false;
    // The figure reported as the total. A throw lowers grenadeCount and leaves this value alone.
    int grenadeTotal = 10;
    // Distance from the world camera, along its forward direction, at which a grenade appears.
    // With the camera at (0, 1.7, 0) facing (0, 0, 1), an offset of 1 spawns it at (0, 1.7, 1).
    float grenadeSpawnOffset = 1.0f;
    // While this is empty, Grenade() returns early: nothing spawns and no grenade is spent.
    std::string prefabGrenade;
    // Optional. SetActiveKnife shows and hides it at moments chosen by the clip, and does nothing
    // when it is not assigned.
    engine::Ref<engine::SceneObject> knife;
    // Besides being handed to other code, this camera gives a thrown grenade its position and
    // rotation. Without it no grenade spawns and none is spent.
    engine::Ref<engine::VirtualCamera> vCameraWorld;
    engine::Ref<engine::Camera> cameraDepth;
    float dampTimeTurning = 0.4f;
    float dampTimeLocomotion = 0.15f;
    float dampTimeAiming = 0.3f;
    float runningInterpolationSpeed = 12.0f;
    float aimingSpeedMultiplier = 1.0f;
    engine::Ref<engine::Animator> characterAnimator;
    float fieldOfView = 100.0f;
    float fieldOfViewRunningMultiplier = 1.05f;
    float fieldOfViewWeapon = 55.0f;
    std::vector<std::string> audioClipsMelee;
    std::vector<std::string> audioClipsGrenadeThrow;
    bool holdToRun = true;
    bool holdToAim = true;
    bool isExtendedScopeNeeded = false;
    float m_DelayForStopScoping = 0.7f;
    engine::Ref<RecoilHelper> recoilHelper;
    float m_AimDownExtraDelay = 0.15f;

    // ---- events ----
    engine::Event<Character, bool> OnScoping;
    engine::Event<Character> OnScopingCompleted;
    engine::Event<Character> OnWeaponFired;
    // Raised after the reloading flag is set and the weapon has been told to reload, so a listener
    // already sees IsReloading() as true. Manual and automatic reloads both raise it.
    engine::Event<Character> OnWeaponReload;
    // Raised by the clip's end event after the flag is lowered, so a listener may read
    // IsReloading() as false and start a follow-up action.
    engine::Event<Character> OnWeaponReloadCompleted;

    static void Reflect(engine::TypeBuilder<Character>& t);

    Character();
    ~Character() override;

    // ---- CharacterBehaviour ----
    int GetShotsFired() const override { return shotsFired; }
    bool IsLowered() const override;
    engine::VirtualCamera* GetVCameraWorld() const override { return vCameraWorld.Get(); }
    engine::Camera* GetCameraDepth() const override { return cameraDepth.Get(); }
    InventoryBehaviour* GetInventory() const override { return inventory.Get(); }
    int GetGrenadesCurrent() const override { return grenadeCount; }
    int GetGrenadesTotal() const override { return grenadeTotal; }
    bool IsRunning() const override { return running; }
    bool IsHolstered() const override { return holstered; }
    bool IsCrouching() const override;
    bool IsReloading() const override { return reloading; }
    bool IsThrowingGrenade() const override { return throwingGrenade; }
    bool IsMeleeing() const override { return meleeing; }
    bool IsAiming() const override { return aiming; }
    bool IsCursorLocked() const override { return cursorLocked; }
    bool IsTutorialTextVisible() const override { return tutorialTextVisible; }
    engine::Vec2 GetInputMovement() const override { return axisMovement; }
    engine::Vec2 GetInputLook() const override { return axisLook; }
    const std::vector<std::string>& GetAudioClipsGrenadeThrow() const override { return audioClipsGrenadeThrow; }
    const std::vector<std::string>& GetAudioClipsMelee() const override { return audioClipsMelee; }
    bool IsInspecting() const override { return inspecting; }
    bool IsHoldingButtonFire() const override { return holdingButtonFire; }

    // This override and those down to SetActiveKnife are called by CharacterAnimationEventHandler
    // when a clip reaches its marker. They run some time after the input that began the action, so
    // they must cope with a weapon that has gone in the meantime.
    void EjectCasing() override;
    void FillAmmunition(int amount) override;
    // Spawns the grenade partway through the throw, while PlayGrenadeThrow only starts the
    // animation. The count drops here, so a throw cut off before this event costs nothing.
    void Grenade() override;
    // An animation event carries an int and no bool, so zero means off and any other value means
    // on: 1 and 2 both show the magazine.
    void SetActiveMagazine(int active) override;
    void AnimationEndedBolt() override;
    void AnimationEndedReload() override;
    void AnimationEndedGrenadeThrow() override;
    void AnimationEndedMelee() override;
    void AnimationEndedInspect() override;
    // Lowers the holstering flag. EquipRoutine waits for exactly this before it brings in the next
    // weapon.
    void AnimationEndedHolster() override;
    void SetSlideBack(int back) override;
    void SetActiveKnife(int active) override;

    // ---- IEquippedWeaponHolder ----
    Dorvane::Data::WeaponData* GetEquippedWeaponData() override;
    int GetEquippedWeaponDamage() const override;
    void SetEquippedWeaponDamage(int damage) override;

    // ---- state ----
    engine::Animator* CharacterAnimator() const { return characterAnimator.Get(); }
    // A cached reference that can differ from the inventory's weapon for a short time: during a
    // switch the inventory equips first, and RefreshWeaponSetup runs a frame later. Callers must
    // handle null.
    WeaponBehaviour* EquippedWeapon() const { return equippedWeapon.Get(); }
    ScopeBehaviour* EquippedScope() const;
    MagazineBehaviour* EquippedMagazine() const;
    bool IsScoping() const { return isScoping; }
    bool IsFullyScoped() const { return isFullyScoped; }
    bool HasStartedAiming() const { return hasStartedAiming; }
    bool IsAimingCompleted() const { return isAimingCompleted; }
    bool IsBolting() const { return bolting; }
    bool IsHolstering() const { return holstering; }
    bool IsHoldingButtonRun() const { return holdingButtonRun; }
    // A weapon switch is under way (from its start until the new weapon is set up).
    bool IsSwitchingWeapon() const { return switching; }
    // True from the moment an empty weapon asks for a reload until the delay has run out, whether
    // or not a reload then starts. Further requests in that time are dropped.
    bool IsAutomaticReloadPending() const { return automaticReloadPending; }
    float GetAimingAlpha() const { return aimingAlpha; }
    float GetRunningAlpha() const { return runningAlpha; }
    float GetCrouchingAlpha() const { return crouchingAlpha; }
    float CurrentScopingValue() const { return currentScopingValue; }
    void SetCurrentScopingValue(float value) { currentScopingValue = value; }
    float WeaponFOV() const { return weaponFOV; }
    float LastShotTime() const { return lastShotTime; }
    void SetExtendedScopeNeeded(bool value) { isExtendedScopeNeeded = value; }

    // ---- permission predicates ----
    bool CanPlayAnimationFire() const;
    // PlayReloadAnimation does not ask this itself, so each caller has to. The automatic reload
    // asks after its delay and not before, because the answer may change while it waits.
    bool CanPlayAnimationReload() const;
    bool CanPlayAnimationGrenadeThrow() const;
    bool CanPlayAnimationMelee() const;
    bool CanPlayAnimationHolster() const;
    // EquipWeapon needs this to be true and also needs no switch to be running.
    bool CanChangeWeapon() const;
    bool CanPlayAnimationInspect() const;
    bool CanAim() const;
    bool CanRun() const;

    // ---- direct input ----
    void Move(const engine::Vec2& movementValue);
    void Look(const engine::Vec2& lookVector);
    void SetHoldingButtonRun(bool value) { holdingButtonRun = value; }
    void UpdateCursorState();
    void TurnOnFirstPersonDepthCamera(bool on);
    void OnTryInventoryNext(int scrollValue);

    // ---- input actions ----
    // Subscribes the handlers below to the map's actions of the kAction* names that it has.
    void BindActions(engine::InputActionMap& map);
    void OnTryFire(const engine::InputActionContext& context);
    void OnTryPlayReload(const engine::InputActionContext& context);
    void OnTryInspect(const engine::InputActionContext& context);
    void OnTryHolster(const engine::InputActionContext& context);
    void OnTryThrowGrenade(const engine::InputActionContext& context);
    void OnTryMelee(const engine::InputActionContext& context);
    void OnTryRun(const engine::InputActionContext& context);
    void OnTryJump(const engine::InputActionContext& context);
    void OnLockCursor(const engine::InputActionContext& context);
    void OnUpdateTutorial(const engine::InputActionContext& context);

    // ---- fire, aim and scope ----
    void TryFire();
    void ToggleAim();
    void SetReadyToFire(bool value);
    void SetIsFullScoped(bool value);
    void StopScoping();
    void StopScopingWithDelay(float delay);

    // ---- timed actions ----
    void Reload();
    // Compares the current count with the total: 30 of 30 does nothing, 29 of 30 goes on to
    // Reload(), which can still refuse for its own reasons.
    void ReloadIfNotFull();
    // Starts a weapon switch. Refused (false) for an index outside the loadout, while a switch runs, or
    // while another action forbids changing weapons.
    bool EquipWeapon(int index);
    // Turns the data into a loadout index and follows the same path as the overload above, so an
    // index outside the loadout is logged and refused in the same way.
    bool EquipWeapon(const Dorvane::Data::WeaponData* weaponData);
    // Records the wanted state and passes it to the animator, then returns at once. It does not
    // touch the holstering flag, so code that must wait for the clip raises that flag first.
    void SetHolstered(bool value);

    // The inventory's equipped weapon becomes the controller's: the arms' controller, attachments,
    // scope and magazine.
    void RefreshWeaponSetup();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // ---- frame ----
    void UpdateAnimator();
    void UpdateFieldOfView();
    void AutomaticFire();
    engine::Routine WeaponSetupRoutine();
    bool ActionFlagsClear() const;
    float Now() const;
    float DeltaTime() const;
    bool HasUsableWeapon() const;

    // ---- firing ----
    void AimDown();
    void StopAimDown();
    void FireEmpty();
    void Fire();
    void FireInternal(float spreadMultiplier);
    void FireCompleted();
    void EndBurst();
    void AimingCompleted();
    void ScopingCompleted();

    // ---- actions ----
    void PlayReloadAnimation();
    void TryReloadAutomatic();
    // The weapon is the one equipped when the wait began. It is kept so that it can be compared
    // with the equipped one after the delay.
    engine::Routine AutomaticReloadRoutine(WeaponBehaviour* weapon, float delay);
    // Runs over several frames and relies on EquipWeapon having checked the index and raised the
    // switching flag. It lowers that flag itself at the end.
    engine::Routine EquipRoutine(int index);
    // This and the next two starters check no predicate, so the caller must do it first. They
    // raise their flag even when there is no animator.
    void PlayGrenadeThrow();
    void PlayMelee();
    void PlayInspect();
    void ClearActionFlags();

    // ---- runtime ----
    bool aiming = false;
    bool wasAiming = false;
    bool running = false;
    // The state asked for, not the progress of the clip: it changes at once in SetHolstered, while
    // holstering below tells whether the clip is still running. A switch that begins with this
    // already true skips the holster animation.
    bool holstered = false;
    float lastShotTime = -1000.0f;
    bool isFullyScoped = false;
    float currentScopingValue = 0.0f;
    int layerOverlay = -1;
    // This index and layerActions go straight into the animator calls for unholster, reload and
    // inspect, so they must be resolved before any of those plays.
    int layerHolster = -1;
    int layerActions = -1;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<WeaponBehaviour> equippedWeapon;
    engine::Ref<WeaponAttachmentManagerBehaviour> weaponAttachmentManager;
    engine::Ref<ScopeBehaviour> equippedWeaponScope;
    engine::Ref<MagazineBehaviour> equippedWeaponMagazine;
    // Spans the reload clip, from PlayReloadAnimation to AnimationEndedReload. The rounds arrive
    // through a separate event, FillAmmunition, so this flag does not say whether the magazine is
    // full yet.
    bool reloading = false;
    bool inspecting = false;
    // Covers the whole throw clip, before and after the grenade leaves the hand.
    bool throwingGrenade = false;
    bool meleeing = false;
    // Raised before the holster animation is requested and lowered by its end event. If that event
    // does not come, a switch keeps waiting.
    bool holstering = false;
    float aimingAlpha = 0.0f;
    float crouchingAlpha = 0.0f;
    float runningAlpha = 0.0f;
    engine::Vec2 axisLook{0.0f};
    engine::Vec2 axisMovement{0.0f};
    bool bolting = false;
    // Grenades left, lowered by one for each grenade spawned unless they are unlimited.
    int grenadeCount = 0;
    bool hasStartedAiming = false;
    bool isAimingCompleted = false;
    bool holdingButtonRun = false;
    // A reload that starts while this is true also calls StopAimDown.
    bool holdingButtonFire = false;
    bool isScoping = false;
    bool tutorialTextVisible = false;
    // A manual reload request is ignored while this is false, so reload input has no effect while
    // the cursor is free.
    bool cursorLocked = true;
    int shotsFired = 0;
    engine::Tween _burstFireTween;
    float weaponFOV = 0.0f;
    engine::Tween _stopScopingTween;
    engine::Tween _aimDownTween;
    engine::Tween _aimDownReleaseTween;
    // Raised before the switch routine starts, so a second request in the same frame is refused.
    // It drops only after the new weapon's references are in place.
    bool switching = false;
    bool unholsteredOnPress = false;
    bool automaticReloadPending = false;
    engine::RoutineId setupRoutine{};
    // One id is enough because the pending flag stops a second wait from starting while the first
    // still runs.
    engine::RoutineId automaticReloadRoutine{};
    std::vector<engine::Subscription> actionSubscriptions;
};

}  // namespace Tessaly::Brackwell
