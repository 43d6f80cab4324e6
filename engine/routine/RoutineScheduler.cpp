/*
 * Each entry holds one top-level coroutine; nested children hang below it through their wait
 * states. Start runs a routine to its first wait and Tick resumes those whose wait is over.
 * Stopping marks an entry and frees its frame, at once or, if it is running, after its resume
 * returns. Entries themselves are normally removed by Compact, and only while nothing runs,
 * because Tick walks them by index.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) { SyncClock(); }

RoutineScheduler::~RoutineScheduler() {
    // Waits read the shared pointer, so it must not outlive the clock it points to.
    if (RoutineClock::Current() == &m_clock) RoutineClock::Current() = nullptr;
    for (auto& e : m_entries) Destroy(*e);
}

void RoutineScheduler::SyncClock() {
    m_clock.scaledTime = m_time.TimeSinceStart();
    m_clock.unscaledTime = m_time.UnscaledTime();
    m_clock.frame = m_time.FrameCount();
}

void RoutineScheduler::BindClock() {
    SyncClock();
    RoutineClock::Current() = &m_clock;
}

void RoutineScheduler::Destroy(Entry& entry) {
    if (entry.handle) entry.handle.destroy();  // nested children die with their parent's frame
    entry.handle = {};
}

RoutineId RoutineScheduler::Start(const void* owner, Routine routine) {
    if (!routine.Valid()) return {};
    SyncClock();
    RoutineClock* previous = RoutineClock::Current();
    RoutineClock::Current() = &m_clock;
    const std::uint64_t id = m_nextId++;
    // Stored and indexed before the first resume, so the routine can already be found and stopped
    // by owner while it runs.
    m_entries.push_back(std::make_unique<Entry>(Entry{routine.Release(), owner, id}));
    Entry& entry = *m_entries.back();
    m_byId.emplace(id, &entry);
    m_byOwner[owner].push_back(&entry);
    ++m_ticking;
    // While this is set MarkStopped leaves the frame alone; the code below frees it once control
    // is back.
    entry.running = true;
    detail::RoutineHandleType handle = entry.handle;
    handle.resume();
    entry.running = false;
    --m_ticking;
    // Goes back to the clock that was bound before; if there was none, this one stays bound.
    RoutineClock::Current() = previous ? previous : &m_clock;
    const bool ended = entry.stopped || handle.promise().finished;
    if (ended) {
        Destroy(entry);
        entry.stopped = true;
        m_sweep = true;
        // Outside a tick nothing was started after it (a routine started inside would be ticking).
        if (m_ticking == 0 && m_entries.back().get() == &entry) {
            Forget(entry);
            m_entries.pop_back();
        }
    }
    return ended ? RoutineId{} : RoutineId{id};
}

// The last element fills the gap, so an owner's list does not keep start order. After StopAll the
// list may already be gone, which is fine.
void RoutineScheduler::Forget(const Entry& entry) {
    m_byId.erase(entry.id);
    auto owned = m_byOwner.find(entry.owner);
    if (owned == m_byOwner.end()) return;
    std::vector<Entry*>& list = owned->second;
    auto it = std::find(list.begin(), list.end(), &entry);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    if (list.empty()) m_byOwner.erase(owned);
}

void RoutineScheduler::Compact() {
    if (m_ticking != 0 || !m_sweep) return;
    m_sweep = false;
    std::erase_if(m_entries, [this](const std::unique_ptr<Entry>& e) {
        if (!e->stopped || e->running) return false;
        Forget(*e);
        return true;
    });
}

void RoutineScheduler::MarkStopped(Entry& entry) {
    entry.stopped = true;
    m_sweep = true;
    // A routine may stop itself, and destroying its frame while it executes would pull the locals
    // from under it.
    if (!entry.running) Destroy(entry);
}

// Unknown, ended and empty ids do nothing; ids start at 1, so 0 is never found.
void RoutineScheduler::Stop(RoutineId id) {
    auto found = m_byId.find(id.value);
    if (found != m_byId.end() && !found->second->stopped) MarkStopped(*found->second);
}

void RoutineScheduler::StopAll(const void* owner) {
    auto owned = m_byOwner.find(owner);
    if (owned == m_byOwner.end()) return;
    // Taken out first: destroying a routine's frame may start another for the same owner.
    std::vector<Entry*> mine = std::move(owned->second);
    m_byOwner.erase(owned);
    for (Entry* e : mine)
        if (!e->stopped) MarkStopped(*e);
}

void RoutineScheduler::StopEverything() {
    for (auto& e : m_entries) MarkStopped(*e);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    auto found = m_byId.find(id.value);
    return found != m_byId.end() && !found->second->stopped;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const std::unique_ptr<Entry>& e) { return !e->stopped; }));
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
    auto owned = m_byOwner.find(owner);
    if (owned == m_byOwner.end()) return 0;
    return static_cast<std::size_t>(std::count_if(owned->second.begin(), owned->second.end(), [](const Entry* e) { return !e->stopped; }));
}

bool RoutineScheduler::Ready(const detail::WaitState& wait, RoutineStage stage) const {
    switch (wait.kind) {
        case WaitKind::None: return true;
        // A wait made in frame 7 ends in frame 8 at the earliest.
        case WaitKind::NextFrame: return stage == RoutineStage::Update && m_clock.frame > wait.frame;
        // The small tolerance absorbs rounding in the summed times.
        case WaitKind::Seconds: return stage == RoutineStage::Update && m_clock.scaledTime >= wait.target - 1e-9;
        case WaitKind::RealSeconds: return stage == RoutineStage::Update && m_clock.unscaledTime >= wait.target - 1e-9;
        case WaitKind::Until:
            // The frame test comes first, so the predicate is not called in the frame the wait was
            // made. Without a predicate Until never ends, while While ends on the next frame.
            return stage == RoutineStage::Update && m_clock.frame > wait.frame && wait.predicate && wait.predicate();
        case WaitKind::While:
            return stage == RoutineStage::Update && m_clock.frame > wait.frame && (!wait.predicate || !wait.predicate());
        case WaitKind::PhysicsStep: return stage == RoutineStage::PhysicsStep;
        case WaitKind::EndOfFrame: return stage == RoutineStage::EndOfFrame;
        // Advance has already walked down past child waits, so this is not a state it asks about.
        case WaitKind::Child: return false;
    }
    return false;
}

bool RoutineScheduler::Advance(Entry& self, RoutineStage stage) {
    // Walk down to the innermost routine that is waiting on something other than a child.
    detail::RoutineHandleType current = self.handle;
    while (current.promise().wait.kind == WaitKind::Child) current = current.promise().wait.child;
    if (!Ready(current.promise().wait, stage)) return false;
    while (true) {
        // Cleared before the resume, because the routine writes its next wait into the same field.
        current.promise().wait = {};
        self.running = true;
        current.resume();
        self.running = false;
        if (self.stopped) return true;
        // Not finished means it suspended on a new wait, which a later tick will test.
        if (!current.promise().finished) return false;
        detail::RoutineHandleType parent = current.promise().parent;
        if (!parent) return true;
        current = parent;  // the parent goes on in the same frame, as a nested call would
    }
}

void RoutineScheduler::Tick(RoutineStage stage) {
    SyncClock();
    RoutineClock* previous = RoutineClock::Current();
    RoutineClock::Current() = &m_clock;
    ++m_ticking;
    const std::size_t count = m_entries.size();  // routines started during the tick wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];  // resuming may append entries, never move this one
        if (e.stopped) continue;
        bool done = Advance(e, stage);
        if (done || e.stopped) {
            e.stopped = true;
            m_sweep = true;
            Destroy(e);
        }
    }
    --m_ticking;
    // Must follow the decrement: Compact does nothing while m_ticking is above zero.
    Compact();
    RoutineClock::Current() = previous ? previous : &m_clock;
}

}  // namespace engine
