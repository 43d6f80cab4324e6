#pragma once
// The weapon lowering as the action controller sees it: whether the weapon is lowered right now.
#include "engine/core/Component.h"

namespace Tessaly::Brackwell {

class LowerWeaponBehaviour : public engine::Component {
    DORVANE_OBJECT(LowerWeaponBehaviour, engine::Component)

public:
    virtual bool IsLowered() const = 0;
};

}  // namespace Tessaly::Brackwell
