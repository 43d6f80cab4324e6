#pragma once
// A component that assembles its character at creation (skin model, gun, stats, armour). The character
// and the bandit beside it ask for it before they read the body, so whichever wakes first, the body is
// assembled once and before the level's health scaling.
namespace Dorvane::Characters {

class ICharacterSetUp {
public:
    virtual ~ICharacterSetUp() = default;
    // Does the set-up the first time; later calls do nothing.
    virtual void EnsureSetUp() = 0;
};

}  // namespace Dorvane::Characters
