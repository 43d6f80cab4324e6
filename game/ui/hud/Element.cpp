/*
 * Looks up the service, player and inventory lazily and keeps what it found, so each frame retries
 * only the links still empty, and a weapon change is reported before that frame's Tick.
 */
#include "game/ui/hud/Element.h"

#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/ServiceLocator.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell::Interface {

void Element::Awake() { Resolve(); }

bool Element::Resolve() {
    if (!gameModeService)
        if (ServiceLocator* services = ServiceLocator::Current()) gameModeService = services->TryGet<IGameModeService>();
    if (!characterBehaviour && gameModeService) characterBehaviour.Reset(gameModeService->GetPlayerCharacter());
    // Each step feeds the next, so one call can complete the whole chain.
    if (!inventoryBehaviour && characterBehaviour) inventoryBehaviour.Reset(characterBehaviour->GetInventory());
    return inventoryBehaviour.Get() != nullptr;
}

void Element::Update() {
    if (!Resolve()) return;
    WeaponBehaviour* equipped = inventoryBehaviour->GetEquippedWeapon();
    if (equipped != equippedWeaponBehaviour.Get()) {
        // Stored before the callback so that OnWeaponChange already sees the new weapon.
        equippedWeaponBehaviour.Reset(equipped);
        OnWeaponChange();
    }
    Tick();
}

}  // namespace Tessaly::Brackwell::Interface
