#pragma once
// Something the crosshair can light up.
#include "engine/base/Math.h"

namespace Dorvane {

class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual engine::Color SelectionColor() const = 0;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace Dorvane
