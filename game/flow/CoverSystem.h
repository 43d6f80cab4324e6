#pragma once
// The enemy cover places and open firing places of one fighting area. Hands a free one to an enemy that
// asks (drawn at random among the allowed ones); withdraws a destroyed place and moves its occupant.
// The system never books a place itself: the enemy that takes it does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/CoverSystemPlace.h"

#include <vector>

namespace Dorvane::Environment {

class CoverSystem : public engine::Component {
    DORVANE_OBJECT(CoverSystem, engine::Component)

public:
    using Place = CoverSystemPlace;

    void Awake() override;

    // Rebuilds both lists from the active places under this object.
    void RefreshCover();

    // A free place of this system among `allowed` (all of its places when `allowed` is empty), or null.
    Place* GetEmptyCoverPlace(const std::vector<Place*>& allowed = {}) const;
    Place* GetEmptyStandingPlace(const std::vector<Place*>& allowed = {}) const;

    bool ContainsCover(const Place* coverPlace) const;
    bool ContainsStandingPlace(const Place* standingPlace) const;

    // Called by a place when it is destroyed: drops it, deactivates it and moves its occupant.
    void DestroyCover(Place& coverPlace);
    void DestroyStandingPlace(Place& standingPlace);

    std::vector<Place*> CoverPlaces() const { return Live(_coverPlaces); }
    std::vector<Place*> StandingPlaces() const { return Live(_standingPlaces); }

private:
    using PlaceList = std::vector<engine::Ref<Place>>;

    static std::vector<Place*> Live(const PlaceList& list);
    static bool Contains(const PlaceList& list, const Place* place);
    static Place* GetEmpty(const PlaceList& own, const std::vector<Place*>& allowed);
    static void Withdraw(PlaceList& list, Place& place);

    PlaceList _coverPlaces;
    PlaceList _standingPlaces;
};

}  // namespace Dorvane::Environment
