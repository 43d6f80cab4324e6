#pragma once
// The exit detection of the contact relays: the contacts reported as staying during one physics step are
// compared with those of the step before, and every contact that was there and is no longer reported has
// left, whatever else arrived in the same step. A contact is identified by its collider's life token, so a
// new collider at a recycled address is never mistaken for an old one. A contact whose collider has since
// been freed leaves silently (there is nothing left to pass on); the relays report a collider that is
// being destroyed while its object still exists instead (Forget).
#include "engine/base/Life.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace KorvaKit::Utilities {

template <typename Contact>
class ContactTracker {
public:
    // Start of a physics step, before its contact callbacks.
    void BeginStep() { inTouch.clear(); }

    // A stay callback of the step; repeats within one step are kept once (the latest record wins).
    void Stay(const engine::LifeWatch& collider, Contact contact) {
        for (Entry& e : inTouch)
            if (e.collider.SameAs(collider)) {
                e.contact = std::move(contact);
                return;
            }
        inTouch.push_back({collider, std::move(contact)});
    }

    // After the step's contact callbacks: calls exit(contact) for each contact of the previous step that
    // was not reported in this one, in the previous step's order, then remembers this step's contacts.
    template <typename Exit>
    void EndStep(Exit&& exit) {
        std::vector<Entry> gone;
        for (const Entry& e : inTouchPrevious)
            if (!Contains(inTouch, e.collider)) gone.push_back(e);
        inTouchPrevious = inTouch;
        for (Entry& e : gone)
            if (e.collider.Alive()) exit(e.contact);
    }

    // Drops a contact from both lists; true when it was tracked.
    bool Forget(const engine::LifeWatch& collider) {
        const auto same = [&](const Entry& e) { return e.collider.SameAs(collider); };
        const std::size_t before = inTouch.size() + inTouchPrevious.size();
        std::erase_if(inTouch, same);
        std::erase_if(inTouchPrevious, same);
        return inTouch.size() + inTouchPrevious.size() != before;
    }

    std::size_t InTouchCount() const { return inTouch.size(); }
    std::size_t PreviousCount() const { return inTouchPrevious.size(); }
    void Clear() {
        inTouch.clear();
        inTouchPrevious.clear();
    }

private:
    struct Entry {
        engine::LifeWatch collider;
        Contact contact;
    };
    static bool Contains(const std::vector<Entry>& list, const engine::LifeWatch& collider) {
        return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.collider.SameAs(collider); });
    }

    std::vector<Entry> inTouch;          // reported as staying during the current step
    std::vector<Entry> inTouchPrevious;  // inside at the end of the previous step
};

}  // namespace KorvaKit::Utilities
