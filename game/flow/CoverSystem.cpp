/*
 * Sorts the enabled places beneath this object into a cover list and a standing list, then draws a
 * random free one on request. The cover and standing calls share the same static helpers and
 * differ only in the list they pass. Whether a place is free is asked of the place at each
 * request, so until a taker books it, a second request can return the same one.
 */
#include "game/flow/CoverSystem.h"

#include "engine/core/SceneObject.h"
#include "framework/RandomNumber.h"

#include <algorithm>

namespace Dorvane::Environment {

void CoverSystem::Awake() { RefreshCover(); }

void CoverSystem::RefreshCover() {
    _coverPlaces.clear();
    _standingPlaces.clear();
    for (Place* place : GetObject().GetComponentsInChildren<Place>()) {
        // A place enabled after this pass joins a list only when RefreshCover runs again, and one
        // of kind Other joins neither.
        if (!place->Enabled()) continue;
        if (place->PlaceKind() == Place::Kind::Cover) _coverPlaces.emplace_back(place);
        else if (place->PlaceKind() == Place::Kind::Standing) _standingPlaces.emplace_back(place);
    }
}

CoverSystem::Place* CoverSystem::GetEmptyCoverPlace(const std::vector<Place*>& allowed) const {
    return GetEmpty(_coverPlaces, allowed);
}

CoverSystem::Place* CoverSystem::GetEmptyStandingPlace(const std::vector<Place*>& allowed) const {
    return GetEmpty(_standingPlaces, allowed);
}

bool CoverSystem::ContainsCover(const Place* coverPlace) const { return Contains(_coverPlaces, coverPlace); }

bool CoverSystem::ContainsStandingPlace(const Place* standingPlace) const {
    return Contains(_standingPlaces, standingPlace);
}

void CoverSystem::DestroyCover(Place& coverPlace) { Withdraw(_coverPlaces, coverPlace); }

void CoverSystem::DestroyStandingPlace(Place& standingPlace) { Withdraw(_standingPlaces, standingPlace); }

std::vector<CoverSystem::Place*> CoverSystem::Live(const PlaceList& list) {
    std::vector<Place*> out;
    for (const auto& place : list)
        if (Place* p = place.Get()) out.push_back(p);
    return out;
}

bool CoverSystem::Contains(const PlaceList& list, const Place* place) {
    return place && std::any_of(list.begin(), list.end(), [&](const engine::Ref<Place>& p) { return p.Get() == place; });
}

// Membership is checked even for allowed places, so with A free, B booked and X from another
// system, only A can be drawn. An allowed list holding nothing usable gives null; it does not fall
// back to the whole list.
CoverSystem::Place* CoverSystem::GetEmpty(const PlaceList& own, const std::vector<Place*>& allowed) {
    const std::vector<Place*> candidates = allowed.empty() ? Live(own) : allowed;
    std::vector<Place*> free;
    for (Place* place : candidates)
        if (place && Contains(own, place) && !place->IsPlaceInUse()) free.push_back(place);
    if (free.empty()) return nullptr;
    return KorvaKit::Utilities::RandomNumber::GetRandomElement(free);
}

void CoverSystem::Withdraw(PlaceList& list, Place& place) {
    if (!Contains(list, &place)) return;
    // The place leaves the list before its occupant is moved, so the occupant's search for a new
    // place cannot be handed this one. A repeated call stops at the check above and moves nobody
    // twice.
    std::erase_if(list, [&](const engine::Ref<Place>& p) { return p.Get() == &place; });
    // Read before the deactivation, so the answer does not depend on what switching the object off
    // does to the booking.
    const bool wasInUse = place.IsPlaceInUse();
    place.GetObject().SetActive(false);
    if (wasInUse) place.MoveOccupantAway();
}

}  // namespace Dorvane::Environment
