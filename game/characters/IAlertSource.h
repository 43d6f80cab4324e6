#pragma once
// What a bandit's body needs of its alert controller: whether it is alerted, and the moment it is.
// The alert controller beside the bandit implements it.
#include "engine/events/Event.h"

namespace Dorvane::Characters {

class IAlertSource {
public:
    virtual ~IAlertSource() = default;
    // The latch: set by the alert and also by death (a dead enemy hears nothing more).
    virtual bool IsAlert() const = 0;
    // Whether an alert actually woke it (death alone does not count).
    virtual bool HasBeenAlerted() const { return IsAlert(); }
    virtual engine::EventSink<>& AlertedEvent() = 0;
};

}  // namespace Dorvane::Characters
