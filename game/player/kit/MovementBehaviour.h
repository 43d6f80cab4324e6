/*
 * Declares the contract through which callers read and drive movement without depending on a
 * concrete class. The queries are const; Jump, Crouch, TryCrouch and TryToggleCrouch are the
 * requests that may change state. Everything is pure virtual, so a function added here must be
 * overridden before a subclass can be instantiated.
 */
#pragma once
// The player's movement as the kit sees it (implemented by Movement).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Tessaly::Brackwell {

class MovementBehaviour : public engine::Component {
    DORVANE_OBJECT(MovementBehaviour, engine::Component)

public:
    virtual float GetLastJumpTime() const = 0;
    virtual float GetMultiplierForward() const = 0;
    virtual float GetMultiplierSideways() const = 0;
    virtual float GetMultiplierBackwards() const = 0;
    virtual engine::Vec3 GetVelocity() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool WasGrounded() const = 0;
    virtual bool IsJumping() const = 0;
    virtual bool CanCrouch(bool newCrouching) const = 0;
    virtual bool IsCrouching() const = 0;
    virtual void Jump() = 0;
    virtual void Crouch(bool newCrouching) = 0;
    virtual void TryCrouch(bool value) = 0;
    virtual void TryToggleCrouch() = 0;
};

}  // namespace Tessaly::Brackwell
