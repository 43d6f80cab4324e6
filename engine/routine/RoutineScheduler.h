#pragma once
// Runs routines at the frame's routine points. Each routine has an owner key (a component, or null for a
// free task); stopping an owner stops every routine it started, nested ones included. Stopping by id or by
// owner costs what that owner has, not what the world has: both are indexed, and stopped entries are
// swept out at the next tick.
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Time;

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

enum class RoutineStage { Update, PhysicsStep, EndOfFrame };

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty id if it finished right away.
    RoutineId Start(const void* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;
    std::size_t CountFor(const void* owner) const;

    // Resumes every routine whose wait for this stage is over.
    void Tick(RoutineStage stage);

    // Makes this scheduler's clock the one new waits read (the World does it each frame).
    void BindClock();

private:
    struct Entry {
        detail::RoutineHandleType handle;
        const void* owner;
        std::uint64_t id;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(const detail::WaitState& wait, RoutineStage stage) const;
    // Resumes the innermost waiting routine of an entry; returns true when the whole chain finished.
    bool Advance(Entry& entry, RoutineStage stage);
    void Compact();
    void Forget(const Entry& entry);
    void MarkStopped(Entry& entry);
    void SyncClock();
    void Destroy(Entry& entry);

    const Time& m_time;
    RoutineClock m_clock;
    // In start order; an entry never moves, so a routine that starts another keeps its own.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<std::uint64_t, Entry*> m_byId;
    std::unordered_map<const void*, std::vector<Entry*>> m_byOwner;
    std::uint64_t m_nextId = 1;
    bool m_sweep = false;  // some entry is stopped and waits to be swept out
    int m_ticking = 0;  // > 0 while any routine runs: entries may be appended, never removed
};

}  // namespace engine
