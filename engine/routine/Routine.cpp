/*
 * Holds the clock pointer that new waits read, and links a routine to the child it awaits.
 */
#include "engine/routine/Routine.h"

#include "engine/base/Log.h"

namespace engine {

RoutineClock*& RoutineClock::Current() {
    static RoutineClock* current = nullptr;
    return current;
}

namespace detail {

Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineHandleType::from_promise(*this)); }

void RoutinePromise::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        log::Error("routine stopped by an unknown exception");
    }
}

bool ChildAwaiter::await_ready() noexcept {
    // An empty child counts as finished, so the caller goes straight on.
    if (!child.Valid()) return true;
    child.Handle().resume();
    return child.Handle().promise().finished;
}

bool ChildAwaiter::await_suspend(RoutineHandleType h) noexcept {
    // Both links are needed: `child` leads the scheduler down to the innermost routine, `parent`
    // leads it back up.
    h.promise().wait = WaitState{WaitKind::Child, 0.0, 0, {}, child.Handle()};
    child.Handle().promise().parent = h;
    return true;
}

}  // namespace detail
}  // namespace engine
