/*
 * Decides each frame whether the weapon is held lowered, from the player's stored toggle, the wall
 * and cover checks and the character's state, then tells the animator. Lower flips the toggle and
 * Update reads it, so the request and the resulting state are kept apart. LoweredMotion reads that
 * result through IsLowered to move the holder.
 */
#include "game/player/kit/LowerWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/HidingAvoidance.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/WallAvoidance.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell {

void LowerWeapon::Reflect(engine::TypeBuilder<LowerWeapon>& t) {
    t.Field("characterAnimator", &LowerWeapon::characterAnimator)
        .Field("wallAvoidance", &LowerWeapon::wallAvoidance)
        .Field("hidingAvoidance", &LowerWeapon::hidingAvoidance)
        .Field("inventoryBehaviour", &LowerWeapon::inventoryBehaviour)
        .Field("characterBehaviour", &LowerWeapon::characterBehaviour)
        .Field("stopWhileFiring", &LowerWeapon::stopWhileFiring);
}

void LowerWeapon::Update() {
    if (!characterAnimator || !characterBehaviour || !inventoryBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    const CharacterBehaviour& character = *characterBehaviour;
    const bool wall = wallAvoidance && wallAvoidance->HasWall();
    // Aiming, running, inspecting or being holstered suppresses the request without clearing it:
    // with the toggle on, the weapon rises for an aim and drops again once the aim ends.
    const bool wanted = (loweredPressed || wall) && !character.IsAiming() && !character.IsRunning() &&
                        !character.IsInspecting() && !character.IsHolstered();
    const bool hiding = hidingAvoidance && hidingAvoidance->IsHiding();
    // While fire is held the toggle and the wall are ignored and cover alone decides; with
    // stopWhileFiring off, firing changes nothing.
    if (stopWhileFiring && character.IsHoldingButtonFire()) lowered = hiding;
    else lowered = wanted || hiding;

    WeaponBehaviour* weapon = inventoryBehaviour->GetEquippedWeapon();
    if (!weapon) return;
    auto* data = weapon->GetComponent<ItemAnimationDataBehaviour>();
    // An item without lower data has no lowered pose to go to, so this overrules even cover.
    if (!data || !data->GetLowerData()) lowered = false;
    characterAnimator->SetBool(AHashes::Lowered, lowered);
}

void LowerWeapon::Lower(const engine::InputActionContext& context) {
    if (!context.Performed() || !characterBehaviour) return;
    const CharacterBehaviour& character = *characterBehaviour;
    if (!character.IsCursorLocked()) return;
    // The states that suppress lowering in Update also refuse the press, so the toggle cannot flip
    // unseen and take effect later.
    if (character.IsAiming() || character.IsInspecting() || character.IsRunning() || character.IsHolstered()) return;
    loweredPressed = !loweredPressed;
}

}  // namespace Tessaly::Brackwell
