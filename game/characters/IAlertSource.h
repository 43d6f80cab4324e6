#pragma once
// What a bandit's body needs of its alert controller: whether it is alerted, and the moment it is.
// The alert controller beside the bandit implements it.
#include "engine/events/Event.h"

namespace Dorvane::Characters {

class IAlertSource {
public:
    virtual ~IAlertSource() = default;
    virtual bool IsAlert() const = 0;
    virtual engine::Event<>& AlertedEvent() = 0;
};

}  // namespace Dorvane::Characters
