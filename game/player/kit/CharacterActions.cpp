// The timed actions besides firing: each sets its flag, starts an animator state, and is ended by the
// animation event that the arms' clip carries.
#include "engine/anim/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Weapon.h"

namespace Tessaly::Brackwell {

namespace {
// Both arms play the same throw state, but the left one takes three times as long to blend in as
// the right.
constexpr float kGrenadeFadeLeft = 0.15f;
constexpr float kGrenadeFadeRight = 0.05f;
constexpr float kKnifeFade = 0.05f;
}  // namespace

// ---------------------------------------------------------------- reload

void Character::Reload() {
    // The route for requested reloads. The automatic one goes to PlayReloadAnimation directly and
    // does its own checks.
    if (cursorLocked && CanPlayAnimationReload()) PlayReloadAnimation();
}

void Character::ReloadIfNotFull() {
    const WeaponBehaviour* weapon = equippedWeapon.Get();
    if (weapon && weapon->GetAmmunitionCurrent() != weapon->GetAmmunitionTotal()) Reload();
}

// Assumes the caller has already checked that a reload may start. A missing animator skips only
// the animation; the flag, the weapon's own reload and the event still follow.
void Character::PlayReloadAnimation() {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return;
    // The cycled case is tested first, so such a weapon uses Reload Open whatever its ammunition.
    // Another weapon with 5 rounds left plays Reload, and with 0 rounds plays Reload Empty. This
    // has to be read before weapon->Reload() below, which may change the weapon's state.
    const char* state = weapon->HasCycledReload() ? kStateReloadOpen : weapon->HasAmmunition() ? kStateReload : kStateReloadEmpty;
    if (engine::Animator* animator = characterAnimator.Get()) {
        animator->Play(state, layerActions, 0.0f);
        animator->SetBool(AHashes::Reloading, true);
    }
    reloading = true;
    weapon->Reload();
    OnWeaponReload.Raise();
    // The fire button may still be held from the hold-to-scope cycle, which must not carry on into
    // the reload.
    if (holdingButtonFire) StopAimDown();
}

void Character::TryReloadAutomatic() {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon || automaticReloadPending) return;
    // Set before the routine starts, so repeated calls during the delay leave the first wait
    // running and do not restart it.
    automaticReloadPending = true;
    automaticReloadRoutine = StartRoutine(AutomaticReloadRoutine(weapon, weapon->GetAutomaticallyReloadOnEmptyDelay()));
}

// After the delay the pointer is compared first and the weapon is used only if it is still the
// equipped one. The order matters because a switch during the wait may have removed the old
// weapon.
engine::Routine Character::AutomaticReloadRoutine(WeaponBehaviour* weapon, float delay) {
    co_await engine::Seconds(delay);
    // Cleared before the checks, so a wait that ends without a reload does not block the next
    // request.
    automaticReloadPending = false;
    // Much can happen during the delay (a switch, a holster, a manual reload): reload only the same,
    // still empty weapon, and only when a reload may start now.
    if (equippedWeapon.Get() != weapon || weapon->HasAmmunition() || !CanPlayAnimationReload()) co_return;
    PlayReloadAnimation();
}

void Character::AnimationEndedReload() {
    reloading = false;
    OnWeaponReloadCompleted.Raise();
}

// ---------------------------------------------------------------- weapon switch and holster

bool Character::EquipWeapon(int index) {
    if (!inventory) return false;
    // A loadout of 3 accepts 0 to 2. This comes before the switching test, so a bad index is
    // logged even during a switch.
    if (index < 0 || index >= inventory->GetLoadoutSize()) {
        engine::log::Warning("{}: Character.EquipWeapon: index {} is not in the loadout; the weapon stays", GetObject().Path(), index);
        return false;
    }
    if (switching || !CanChangeWeapon()) return false;
    switching = true;
    StartRoutine(EquipRoutine(index));
    return true;
}

bool Character::EquipWeapon(const Dorvane::Data::WeaponData* weaponData) {
    if (!inventory) return false;
    return EquipWeapon(inventory->GetIndexOf(weaponData));
}

// Holsters the old weapon if it is out, starts the unholster animation, waits for the weapons to
// be preloaded, equips, and refreshes the references a frame later.
engine::Routine Character::EquipRoutine(int index) {
    if (!holstered) {
        // Raised before the animator is told to holster, so the wait below cannot pass until the
        // clip's end event has lowered it.
        holstering = true;
        SetHolstered(true);
        co_await engine::Until([this] { return !holstering; });
    }
    SetHolstered(false);
    // Starts the state from its beginning directly, without relying on a transition driven by the
    // Holstered parameter.
    if (engine::Animator* animator = characterAnimator.Get()) animator->Play(kStateUnholster, layerHolster, 0.0f);
    // The inventory can disappear while the routine is suspended. Testing it here ends the wait in
    // that case, and the next line tests it again before use.
    co_await engine::Until([this] { return !inventory || inventory->IsPreloadingComplete(); });
    if (inventory) inventory->Equip(index);
    // Gives the newly equipped weapon a frame before its scope, magazine and attachments are read.
    co_await engine::NextFrame{};
    RefreshWeaponSetup();
    // Comes last, so no other switch can start while the controller still refers to the old
    // weapon.
    switching = false;
}

void Character::SetHolstered(bool value) {
    holstered = value;
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetBool(kParameterHolstered, value);
}

void Character::AnimationEndedHolster() { holstering = false; }

// ---------------------------------------------------------------- grenade, knife, inspect

void Character::PlayGrenadeThrow() {
    throwingGrenade = true;
    engine::Animator* animator = characterAnimator.Get();
    if (!animator) return;
    animator->CrossFade(kStateGrenadeThrow, kGrenadeFadeLeft, animator->GetLayerIndex(kLayerArmLeft));
    animator->CrossFade(kStateGrenadeThrow, kGrenadeFadeRight, animator->GetLayerIndex(kLayerArmRight));
}

void Character::Grenade() {
    if (prefabGrenade.empty() || !vCameraWorld) return;
    // Placed after the guard above, so a missing prefab or camera does not use up a grenade.
    if (!grenadesUnlimited) --grenadeCount;
    const engine::Transform& camera = vCameraWorld->GetTransform();
    engine::Assets(GetWorld()).Instantiate(prefabGrenade, camera.Position() + camera.Forward() * grenadeSpawnOffset, camera.Rotation());
}

void Character::AnimationEndedGrenadeThrow() { throwingGrenade = false; }

void Character::PlayMelee() {
    meleeing = true;
    engine::Animator* animator = characterAnimator.Get();
    if (!animator) return;
    animator->CrossFade(kStateKnifeAttack, kKnifeFade, animator->GetLayerIndex(kLayerArmLeft));
    animator->CrossFade(kStateKnifeAttack, kKnifeFade, animator->GetLayerIndex(kLayerArmRight));
}

void Character::AnimationEndedMelee() { meleeing = false; }

void Character::SetActiveKnife(int active) {
    if (knife) knife->SetActive(active != 0);
}

void Character::PlayInspect() {
    inspecting = true;
    if (engine::Animator* animator = characterAnimator.Get()) animator->CrossFade(kStateInspect, 0.0f, layerActions);
}

void Character::AnimationEndedInspect() { inspecting = false; }

// ---------------------------------------------------------------- weapon events

void Character::EjectCasing() {
    if (WeaponBehaviour* weapon = equippedWeapon.Get()) weapon->EjectCasing();
}

void Character::FillAmmunition(int amount) {
    if (WeaponBehaviour* weapon = equippedWeapon.Get()) weapon->FillAmmunition(amount);
}

void Character::SetActiveMagazine(int active) {
    // Switches the magazine's own scene object, so the rest of the weapon stays visible.
    if (MagazineBehaviour* magazine = EquippedMagazine()) magazine->GetObject().SetActive(active != 0);
}

void Character::SetSlideBack(int back) {
    if (WeaponBehaviour* weapon = equippedWeapon.Get()) weapon->SetSlideBack(back);
}

void Character::AnimationEndedBolt() {
    // The flag and the animator's Bolt parameter are lowered together, so the predicates and the
    // arms agree that the bolt action is over.
    bolting = false;
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetBool(AHashes::Bolt, false);
}

}  // namespace Tessaly::Brackwell
