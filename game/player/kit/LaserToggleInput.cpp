/*
 * Passes the toggle action on to the laser of the equipped weapon, and each frame compares the
 * animator's aim and run flags with the stored ones to find the moment either changes. Such a
 * change hides the laser or reapplies it, if the laser asks for that. Both paths look the laser up
 * afresh, so a weapon swap needs no notice here.
 */
#include "game/player/kit/LaserToggleInput.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell {

void LaserToggleInput::Reflect(engine::TypeBuilder<LaserToggleInput>& t) {
    t.Field("m_Animator", &LaserToggleInput::m_Animator).Field("m_InventoryBehaviour", &LaserToggleInput::m_InventoryBehaviour);
}

// Walks inventory, weapon, attachment manager; the first missing link ends the walk with null,
// which callers take as nothing to do.
LaserBehaviour* LaserToggleInput::EquippedLaser() const {
    WeaponBehaviour* weapon = m_InventoryBehaviour ? m_InventoryBehaviour->GetEquippedWeapon() : nullptr;
    WeaponAttachmentManagerBehaviour* manager = weapon ? weapon->GetAttachmentManager() : nullptr;
    return manager ? manager->GetEquippedLaser() : nullptr;
}

void LaserToggleInput::Input(const engine::InputActionContext& context) {
    if (context.Performed()) Toggle();
}

void LaserToggleInput::Toggle() {
    if (LaserBehaviour* laser = EquippedLaser()) laser->Toggle();
}

void LaserToggleInput::Update() {
    if (!m_Animator || !m_InventoryBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    LaserBehaviour* laser = EquippedLaser();
    if (!laser) return;
    const bool aiming = m_Animator->GetBool(AHashes::Aim);
    const bool running = m_Animator->GetBool(AHashes::Running);
    if (laser->GetTurnOffWhileAiming()) {
        // Acts on the change, not the state: aiming true with wasAiming false hides once, and the
        // next frame, with both true, calls nothing.
        if (aiming && !wasAiming) laser->Hide();
        else if (!aiming && wasAiming) laser->Reapply();
    }
    if (laser->GetTurnOffWhileRunning()) {
        if (running && !wasRunning) laser->Hide();
        else if (!running && wasRunning) laser->Reapply();
    }
    // Stored last, because both blocks above compare against the previous values.
    wasAiming = aiming;
    wasRunning = running;
}

}  // namespace Tessaly::Brackwell
