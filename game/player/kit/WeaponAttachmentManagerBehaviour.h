/*
 * Abstract view of a weapon's fitted parts, so callers can ask for a part or hand over a new list
 * without knowing how parts are chosen. The getters return plain pointers that may be null, as
 * when a weapon has no grip or laser fitted.
 */
#pragma once
// Which attachment part of each kind a weapon shows and uses.
#include "engine/core/Component.h"

#include <vector>

namespace Dorvane::Data {
class AttachmentData;
}

namespace Tessaly::Brackwell {

class ScopeBehaviour;
class MagazineBehaviour;
class MuzzleBehaviour;
class LaserBehaviour;
class GripBehaviour;

class WeaponAttachmentManagerBehaviour : public engine::Component {
    DORVANE_OBJECT(WeaponAttachmentManagerBehaviour, engine::Component)

public:
    virtual ScopeBehaviour* GetEquippedScope() const = 0;
    virtual ScopeBehaviour* GetEquippedScopeDefault() const = 0;
    virtual MagazineBehaviour* GetEquippedMagazine() const = 0;
    virtual MuzzleBehaviour* GetEquippedMuzzle() const = 0;
    virtual LaserBehaviour* GetEquippedLaser() const = 0;
    virtual GripBehaviour* GetEquippedGrip() const = 0;
    virtual void SetAttachments(const std::vector<Dorvane::Data::AttachmentData*>& attachments) = 0;
};

}  // namespace Tessaly::Brackwell
