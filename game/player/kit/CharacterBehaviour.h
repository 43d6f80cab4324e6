/*
 * Abstract interface between the kit and the player's action controller. Its queries let the kit's
 * other components read the player's state: the animator state hooks ask for the inventory and the
 * sound lists, and the crouch input asks for the cursor lock. The remaining calls run the other
 * way, carrying events from the arms' clips into the controller. Every member is pure virtual, so
 * an implementation must supply both halves.
 */
#pragma once
// The player's action controller as the rest of the kit sees it (implemented by Character).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
// Forward declarations are enough because these types appear below only as pointers.
class Camera;
class VirtualCamera;
}  // namespace engine

namespace Tessaly::Brackwell {

class InventoryBehaviour;

class CharacterBehaviour : public engine::Component {
    DORVANE_OBJECT(CharacterBehaviour, engine::Component)

public:
    // Shots since the shot counter was last reset.
    virtual int GetShotsFired() const = 0;
    // While this is true, Character::Fire returns before the shot is counted.
    virtual bool IsLowered() const = 0;
    virtual engine::VirtualCamera* GetVCameraWorld() const = 0;
    virtual engine::Camera* GetCameraDepth() const = 0;
    // Callers test the result for null before asking it for the equipped weapon.
    virtual InventoryBehaviour* GetInventory() const = 0;
    virtual int GetGrenadesCurrent() const = 0;
    virtual int GetGrenadesTotal() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsHolstered() const = 0;
    virtual bool IsCrouching() const = 0;
    virtual bool IsReloading() const = 0;
    virtual bool IsThrowingGrenade() const = 0;
    virtual bool IsMeleeing() const = 0;
    virtual bool IsAiming() const = 0;
    // CrouchingInput ignores a crouch press while this is false.
    virtual bool IsCursorLocked() const = 0;
    virtual bool IsTutorialTextVisible() const = 0;
    virtual engine::Vec2 GetInputMovement() const = 0;
    virtual engine::Vec2 GetInputLook() const = 0;
    // Returned by reference, so the list must outlive the call; a grenade sound hook picks one
    // entry at random.
    virtual const std::vector<std::string>& GetAudioClipsGrenadeThrow() const = 0;
    virtual const std::vector<std::string>& GetAudioClipsMelee() const = 0;
    virtual bool IsInspecting() const = 0;
    virtual bool IsHoldingButtonFire() const = 0;

    // Animation events of the arms' clips; integer flags are on when non-zero.
    virtual void EjectCasing() = 0;
    virtual void FillAmmunition(int amount) = 0;
    virtual void Grenade() = 0;
    virtual void SetActiveMagazine(int active) = 0;
    virtual void AnimationEndedBolt() = 0;
    virtual void AnimationEndedReload() = 0;
    virtual void AnimationEndedGrenadeThrow() = 0;
    virtual void AnimationEndedMelee() = 0;
    virtual void AnimationEndedInspect() = 0;
    virtual void AnimationEndedHolster() = 0;
    virtual void SetSlideBack(int back) = 0;
    virtual void SetActiveKnife(int active) = 0;
};

}  // namespace Tessaly::Brackwell
