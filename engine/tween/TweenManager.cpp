/*
 * Creates, advances, finds and frees the tweens of one manager. Ownership sits in
 * generation-checked slots, while m_order holds raw pointers that fix the order in which Update
 * and the bulk controls visit tweens. Handles carry only a key, which Resolve checks against a
 * process-wide registry and then against the slot. Death and freeing are separate steps: a dead
 * tween keeps its slot until Collect, which Update runs before and after its stepping loop. Loops
 * over m_order therefore have to skip dead entries, and also tweens that a sequence has taken as
 * children.
 */
#include "engine/tween/TweenManager.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ValueCores.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Live managers by index, generation-checked, so handles outliving their manager resolve to nothing.
struct RegistryEntry {
    TweenManager* manager = nullptr;
    std::uint32_t generation = 1;
};
// Entries are reused but never erased, so an index stored in a key stays in range. The
// function-local static is built on first use, which lets a manager be constructed during static
// initialisation.
std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> entries;
    return entries;
}

TweenManager* g_current = nullptr;
const StaticResetRegistration g_resetCurrent{"engine.TweenManager.Current", [] { g_current = nullptr; }};

// NaN, infinities and negatives become 0, so a bad frame time holds the clocks still instead of
// corrupting them or running them backwards.
float CleanDelta(float delta) { return std::isfinite(delta) && delta > 0.0f ? delta : 0.0f; }

// Zero is valid and passes without a warning. For example, -1 or NaN is logged under the name in
// `what` and becomes 0.
float CleanDuration(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    log::Warning("Tweens: {} got a duration of {}; using 0", what, seconds);
    return 0.0f;
}

}  // namespace

// Takes the first vacant registry entry before growing the list. The first manager gets index 0,
// generation 1; once it is destroyed the entry holds generation 2, so a later manager reusing
// index 0 is not reached by the old keys.
TweenManager::TweenManager() {
    auto& entries = Registry();
    auto it = std::find_if(entries.begin(), entries.end(), [](const RegistryEntry& e) { return e.manager == nullptr; });
    if (it == entries.end()) it = entries.insert(entries.end(), RegistryEntry{});
    it->manager = this;
    m_registryIndex = static_cast<std::uint32_t>(it - entries.begin());
    m_registryGeneration = it->generation;
}

TweenManager::~TweenManager() {
    RegistryEntry& entry = Registry()[m_registryIndex];
    entry.manager = nullptr;
    ++entry.generation;
    // Destroying a manager that is not the current one must leave the current one in place.
    if (g_current == this) g_current = nullptr;
    // Every core is marked dead before the first is destroyed, so none looks alive while the
    // others are being torn down.
    for (Slot& slot : m_slots) {
        if (slot.core) slot.core->alive = false;
    }
    // Destroy out of the member so captured state whose destructor calls the tween API finds it empty.
    std::vector<Slot> slots = std::move(m_slots);
    // A moved-from vector has unspecified contents, hence the explicit clear. The raw pointers in
    // m_order and m_grave must also go before `slots` destroys their objects at the closing brace.
    m_slots.clear();
    m_order.clear();
    m_grave.clear();
}

TweenManager* TweenManager::Current() { return g_current; }
void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }

// Each index is bounds-checked before use, because keys can outlive what they name. The `alive`
// test hides a killed tween that still occupies its slot with an unchanged generation. Don't keep
// the returned pointer across a Collect, which may free the object.
detail::TweenCore* TweenManager::Resolve(const detail::TweenKey& key) {
    if (key.generation == 0) return nullptr;
    const auto& entries = Registry();
    if (key.manager >= entries.size()) return nullptr;
    const RegistryEntry& entry = entries[key.manager];
    if (entry.manager == nullptr || entry.generation != key.managerGeneration) return nullptr;
    const auto& slots = entry.manager->m_slots;
    if (key.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[key.slot];
    if (slot.generation != key.generation || !slot.core || !slot.core->alive) return nullptr;
    return slot.core.get();
}

// A reused slot keeps the generation that Release raised: if slot 3 was freed at generation 1, its
// next key carries 2 and old keys fail.
detail::TweenKey TweenManager::Adopt(std::unique_ptr<detail::TweenCore> core) {
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    // The slot index and the m_order pointer must be taken before the move, which leaves `core`
    // null. Growing m_slots later moves only the owning pointers, so the raw ones stay valid.
    core->slot = index;
    m_order.push_back(core.get());
    m_slots[index].core = std::move(core);
    return {m_registryIndex, m_registryGeneration, index, m_slots[index].generation};
}

void TweenManager::Bury(detail::TweenCore& core) { m_grave.push_back(&core); }

// Frees a tween's slot along with those of its children, which are reached through their parent
// and not through m_grave. Ownership moves to `trash`, so `core` is still readable after the move.
void TweenManager::Release(detail::TweenCore& core, std::vector<std::unique_ptr<detail::TweenCore>>& trash) {
    core.ForEachChild([&](detail::TweenCore& child) { Release(child, trash); });
    Slot& slot = m_slots[core.slot];
    trash.push_back(std::move(slot.core));
    // On wrap-around the generation skips 0, which Resolve treats as an empty key.
    if (++slot.generation == 0) slot.generation = 1;
    m_freeSlots.push_back(core.slot);
}

// The dirty flag matters when nothing died but m_order still needs pruning, as for a tween that
// now has a parent.
void TweenManager::Collect() {
    if (m_grave.empty() && !m_orderDirty) return;
    std::vector<std::unique_ptr<detail::TweenCore>> trash;
    trash.reserve(m_grave.size());
    std::vector<detail::TweenCore*> grave = std::move(m_grave);
    m_grave.clear();
    for (detail::TweenCore* core : grave) Release(*core, trash);
    // Must run while `trash` still owns the dead cores, since the predicate reads them through the
    // raw pointers.
    std::erase_if(m_order, [](const detail::TweenCore* core) { return !core->alive || core->parent != nullptr; });
    m_orderDirty = false;
    // `trash` is destroyed last: captured state may call back into the manager from its destructor.
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (m_updating || m_busy > 0) {
        log::Error("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    Collect();
    const double scaled = CleanDelta(scaledDelta);
    const double unscaled = CleanDelta(unscaledDelta);
    m_updating = true;
    {
        detail::BusyScope busy(*this);
        // Callbacks may append to m_order and reallocate it, so the loop uses an index and a fixed
        // count. This relies on m_order not shrinking until the loop ends.
        const std::size_t count = m_order.size();  // tweens created from here on wait for the next Update
        for (std::size_t i = 0; i < count; ++i) {
            detail::TweenCore* core = m_order[i];
            // An earlier tween's callback may have killed this one or put it into a sequence since
            // the Collect above.
            if (!core->alive || core->parent != nullptr) continue;
            core->Step(core->unscaled ? unscaled : scaled);
        }
    }
    m_updating = false;
    Collect();
}

// T is deduced from `endValue` alone, so plain lambdas convert to the function types: an end value
// of 1.0f selects float.
template <Tweenable T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    if (!getter || !setter) {
        log::Error("Tweens::To: the getter and the setter are required; no tween was created");
        return {};
    }
    return Tween(Adopt(std::make_unique<detail::ValueCore<T>>(*this, std::move(getter), std::move(setter), endValue,
                                                              CleanDuration(duration, "To"))));
}

// The template body is visible only here, so each Tweenable type needs an instantiation below and
// a matching extern declaration in the header; without them, calls for a new type fail to link.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween TweenManager::To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto core = std::make_unique<detail::CallCore>(*this, CleanDuration(delay, "DelayedCall"), std::move(callback));
    core->unscaled = unscaled;
    return Tween(Adopt(std::move(core)));
}

Sequence TweenManager::NewSequence() { return Sequence(Adopt(std::make_unique<detail::SequenceCore>(*this))); }

Tween TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                          int vibrato, float elasticity) {
    if (!getter || !setter) {
        log::Error("Tweens::Punch: the getter and the setter are required; no tween was created");
        return {};
    }
    return Tween(Adopt(std::make_unique<detail::PunchCore>(*this, std::move(getter), std::move(setter), punch,
                                                           CleanDuration(duration, "Punch"), vibrato, elasticity)));
}

// Strength follows the duration in this signature but precedes it in the ShakeCore constructor.
// Only the duration is normalised here.
Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                          Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!getter || !setter) {
        log::Error("Tweens::Shake: the getter and the setter are required; no tween was created");
        return {};
    }
    return Tween(Adopt(std::make_unique<detail::ShakeCore>(*this, std::move(getter), std::move(setter), strength,
                                                           CleanDuration(duration, "Shake"), vibrato, randomness,
                                                           fadeOut)));
}

// Kill may run callbacks that append to m_order, hence the index loop. If A, B and C match and A's
// callback kills C, C is skipped as dead and the result is 2.
template <typename Match>
int TweenManager::KillMatching(const Match& match, bool complete, bool spareExempt) {
    int count = 0;
    const std::size_t size = m_order.size();  // tweens made by the callbacks below are spared
    for (std::size_t i = 0; i < size; ++i) {
        detail::TweenCore* core = m_order[i];
        if (!core->alive || core->parent != nullptr || (spareExempt && core->exempt) || !match(*core)) continue;
        ++count;
        core->Kill(complete);
    }
    return count;
}

// Tweens that are complete but still alive are skipped and not counted, unlike in KillMatching.
template <typename Match>
int TweenManager::CompleteMatching(const Match& match, bool withCallbacks) {
    int count = 0;
    const std::size_t size = m_order.size();
    for (std::size_t i = 0; i < size; ++i) {
        detail::TweenCore* core = m_order[i];
        if (!core->alive || core->parent != nullptr || core->complete || !match(*core)) continue;
        ++count;
        core->Complete(withCallbacks);
    }
    return count;
}

// Without `alsoPlaying`, a paused or completed tween still counts as long as it is alive.
template <typename Match>
bool TweenManager::AnyMatching(const Match& match, bool alsoPlaying) const {
    for (const detail::TweenCore* core : m_order) {
        if (!core->alive || core->parent != nullptr || !match(*core)) continue;
        if (!alsoPlaying || (core->playing && !core->complete)) return true;
    }
    return false;
}

namespace {
// A null target matches nothing; otherwise it would select every tween that never had a target
// set.
auto ByTarget(const void* target) {
    return [target](const detail::TweenCore& core) { return target != nullptr && core.target == target; };
}
// The lambda holds a view, so the id's characters must outlive the matching call. Tweens without
// extras have no id, and an empty id matches nothing.
auto ById(std::string_view id) {
    return [id](const detail::TweenCore& core) { return core.extras && !core.extras->id.empty() && core.extras->id == id; };
}
}  // namespace

// Only this call spares exempt tweens; killing by target or id passes false and takes them too.
int TweenManager::KillAll(bool complete) {
    return KillMatching([](const detail::TweenCore&) { return true; }, complete, true);
}
int TweenManager::Kill(const void* target, bool complete) { return KillMatching(ByTarget(target), complete, false); }
int TweenManager::Kill(std::string_view id, bool complete) { return KillMatching(ById(id), complete, false); }
int TweenManager::Complete(const void* target, bool withCallbacks) { return CompleteMatching(ByTarget(target), withCallbacks); }
int TweenManager::Complete(std::string_view id, bool withCallbacks) { return CompleteMatching(ById(id), withCallbacks); }
bool TweenManager::IsTweening(const void* target, bool alsoPlaying) const { return AnyMatching(ByTarget(target), alsoPlaying); }
bool TweenManager::IsTweening(std::string_view id, bool alsoPlaying) const { return AnyMatching(ById(id), alsoPlaying); }

int TweenManager::TotalPlaying() const {
    int n = 0;
    for (const detail::TweenCore* core : m_order) {
        if (core->alive && core->parent == nullptr && core->playing && !core->complete) ++n;
    }
    return n;
}

int TweenManager::TotalActive() const {
    int n = 0;
    for (const detail::TweenCore* core : m_order) {
        if (core->alive && core->parent == nullptr) ++n;
    }
    return n;
}

// Slots are reused, not removed, so the difference is the number occupied: 10 slots with 4 free
// give 6.
std::size_t TweenManager::StorageCount() const { return m_slots.size() - m_freeSlots.size(); }

}  // namespace engine
