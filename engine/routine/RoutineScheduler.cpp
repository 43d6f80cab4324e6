#include "engine/routine/RoutineScheduler.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) { SyncClock(); }

RoutineScheduler::~RoutineScheduler() {
    if (RoutineClock::Current() == &m_clock) RoutineClock::Current() = nullptr;
    for (Entry& e : m_entries) Destroy(e);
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
    // Entries are only appended while anything runs (m_ticking > 0), so this index stays valid.
    const std::size_t index = m_entries.size();
    m_entries.push_back({routine.Release(), owner, id});
    ++m_ticking;
    m_entries[index].running = true;
    detail::RoutineHandleType handle = m_entries[index].handle;
    handle.resume();
    Entry& entry = m_entries[index];
    entry.running = false;
    --m_ticking;
    RoutineClock::Current() = previous ? previous : &m_clock;
    const bool ended = entry.stopped || handle.promise().finished;
    if (ended) {
        Destroy(entry);
        entry.stopped = true;
    }
    Compact();
    return ended ? RoutineId{} : RoutineId{id};
}

void RoutineScheduler::Compact() {
    if (m_ticking == 0) std::erase_if(m_entries, [](const Entry& e) { return e.stopped && !e.running; });
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& e : m_entries) {
        if (e.id != id.value || e.stopped) continue;
        e.stopped = true;
        if (!e.running) Destroy(e);
    }
    Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    bool any = false;
    for (Entry& e : m_entries) {
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        any = true;
        if (!e.running) Destroy(e);
    }
    if (any) Compact();
}

void RoutineScheduler::StopEverything() {
    for (Entry& e : m_entries) {
        e.stopped = true;
        if (!e.running) Destroy(e);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const Entry& e : m_entries)
        if (e.id == id.value) return !e.stopped;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; }));
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [owner](const Entry& e) { return !e.stopped && e.owner == owner; }));
}

bool RoutineScheduler::Ready(const detail::WaitState& wait, RoutineStage stage) const {
    switch (wait.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return stage == RoutineStage::Update && m_clock.frame > wait.frame;
        case WaitKind::Seconds: return stage == RoutineStage::Update && m_clock.scaledTime >= wait.target - 1e-9;
        case WaitKind::RealSeconds: return stage == RoutineStage::Update && m_clock.unscaledTime >= wait.target - 1e-9;
        case WaitKind::Until:
            return stage == RoutineStage::Update && m_clock.frame > wait.frame && wait.predicate && wait.predicate();
        case WaitKind::While:
            return stage == RoutineStage::Update && m_clock.frame > wait.frame && (!wait.predicate || !wait.predicate());
        case WaitKind::PhysicsStep: return stage == RoutineStage::PhysicsStep;
        case WaitKind::EndOfFrame: return stage == RoutineStage::EndOfFrame;
        case WaitKind::Child: return false;
    }
    return false;
}

bool RoutineScheduler::Advance(std::size_t index, RoutineStage stage) {
    // Walk down to the innermost routine that is waiting on something other than a child.
    detail::RoutineHandleType current = m_entries[index].handle;
    while (current.promise().wait.kind == WaitKind::Child) current = current.promise().wait.child;
    if (!Ready(current.promise().wait, stage)) return false;
    while (true) {
        current.promise().wait = {};
        m_entries[index].running = true;
        current.resume();
        Entry& self = m_entries[index];  // resuming may have grown (not shrunk) m_entries
        self.running = false;
        if (self.stopped) return true;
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
        if (m_entries[i].stopped) continue;
        bool done = Advance(i, stage);
        Entry& e = m_entries[i];
        if (done || e.stopped) {
            e.stopped = true;
            Destroy(e);
        }
    }
    --m_ticking;
    Compact();
    RoutineClock::Current() = previous ? previous : &m_clock;
}

}  // namespace engine
