#pragma once
// The base of the kit's HUD elements: each frame it watches the player's equipped weapon, tells the
// subclass when it changes, then lets it tick. The player is found through the kit's game-mode service;
// a player created after the element is picked up on a later frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tessaly::Brackwell {
class CharacterBehaviour;
class IGameModeService;
class InventoryBehaviour;
class WeaponBehaviour;
}  // namespace Tessaly::Brackwell

namespace Tessaly::Brackwell::Interface {

class Element : public engine::Component {
    DORVANE_OBJECT(Element, engine::Component)

public:
    void Awake() override;
    void Update() override;
    // The weapon seen as equipped at the last frame.
    WeaponBehaviour* EquippedWeapon() const { return equippedWeaponBehaviour.Get(); }

protected:
    virtual void Tick() {}
    virtual void OnWeaponChange() {}
    // Finds the service, the player character and its inventory; true once all three are known.
    bool Resolve();

    IGameModeService* gameModeService = nullptr;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<WeaponBehaviour> equippedWeaponBehaviour;
};

}  // namespace Tessaly::Brackwell::Interface
