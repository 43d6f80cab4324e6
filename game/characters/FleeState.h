#pragma once
// What others need to know of an enemy that runs from room to room: its flee behaviour implements
// IFleeState. A kill shot must not end the mission on a bandit who is running, or who will run on.
namespace engine {
class Component;
}

namespace Dorvane::Characters {

class IFleeState {
public:
    virtual ~IFleeState() = default;
    virtual bool IsFleeing() const = 0;
    // In the last room of its route: it has nowhere further to run.
    virtual bool IsAtLastRoom() const = 0;
};

// True when the enemy this part belongs to has a flee behaviour that is running or has rooms left to
// run to; false for an enemy that never flees.
bool IsFleeingOrLeaving(const engine::Component& bodyPart);

}  // namespace Dorvane::Characters
