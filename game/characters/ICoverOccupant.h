#pragma once
// What a place needs of the enemy that holds it when the place goes away: the enemy's cover behaviour
// implements it and moves on.
namespace Dorvane::Characters {

class ICoverOccupant {
public:
    virtual ~ICoverOccupant() = default;
    virtual void ForceChangeCurrentCover() = 0;
    virtual void ForceChangeCurrentStandingPlace() = 0;
};

}  // namespace Dorvane::Characters
