#pragma once
// One challenge of a mission with its target and its progress.
#include "game/flow/ObjectiveType.h"

#include <string>

namespace Dorvane::Objectives::Objective {

class ObjectiveBase {
public:
    virtual ~ObjectiveBase() = default;

    virtual ObjectiveType Type() const = 0;
    virtual void SetTarget(int targetCount) { TargetCount = targetCount; }
    // The challenge's text for a target count.
    virtual std::string GetText(int targetCount) const = 0;

    bool IsCompleted() const { return CurrentProgress >= TargetCount; }

    int TargetCount = 0;
    int CurrentProgress = 0;
};

}  // namespace Dorvane::Objectives::Objective
