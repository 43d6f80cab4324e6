#pragma once
// What the death of a body needs to know of its cover behaviour, which implements it.
namespace Dorvane::Characters {

class ICoverQueries {
public:
    virtual ~ICoverQueries() = default;
    virtual bool IsCrouchingRightNow() const = 0;
    virtual bool IsInStandingCoverRightNow() const = 0;
};

}  // namespace Dorvane::Characters
