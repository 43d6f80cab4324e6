#pragma once
// Routines: C++20 coroutines resumed by the engine each frame. A routine started by a component belongs
// to it and stops when the component's object deactivates or is destroyed; a free routine (a "task")
// belongs to nobody and runs until it ends or is stopped.
//
//   engine::Routine Blink() {
//       while (true) { Toggle(); co_await engine::Seconds(0.5f); }
//   }
//
// Waits: NextFrame, Seconds (scaled), RealSeconds (unscaled), Until(pred), WhileTrue(pred),
// NextPhysicsStep, EndOfFrame, another Routine (runs nested; the caller resumes when it ends), and any
// object with `bool IsDone() const` (an asynchronous operation).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, PhysicsStep, EndOfFrame, Child };

class Routine;

namespace detail {
struct RoutinePromise;
using RoutineHandleType = std::coroutine_handle<RoutinePromise>;

struct WaitState {
    WaitKind kind = WaitKind::None;
    double target = 0.0;        // clock value at which a Seconds/RealSeconds wait ends
    long long frame = 0;        // frame the wait was made in (NextFrame, Until, While)
    std::function<bool()> predicate;
    RoutineHandleType child;
};

struct RoutinePromise {
    WaitState wait;
    RoutineHandleType parent;
    bool finished = false;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    template <typename A>
    decltype(auto) await_transform(A&& awaitable) noexcept;
};
}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineHandleType h) : m_handle(h) {}
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(m_handle); }
    detail::RoutineHandleType Release() { return std::exchange(m_handle, {}); }
    detail::RoutineHandleType Handle() const { return m_handle; }

private:
    detail::RoutineHandleType m_handle;
};

// ---- waits ----
struct NextFrame {};
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
};
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
};
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WhileTrue {
    std::function<bool()> predicate;
    explicit WhileTrue(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct NextPhysicsStep {};
struct EndOfFrame {};

// The clock and frame counter the waits read; set by whoever runs the routines.
struct RoutineClock {
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    long long frame = 0;
    static RoutineClock*& Current();
};

namespace detail {

struct WaitAwaiter {
    WaitState wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(RoutineHandleType h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Starts the child at once; if it finishes without waiting the caller goes on without a frame's delay.
struct ChildAwaiter {
    Routine child;
    bool await_ready() noexcept;
    bool await_suspend(RoutineHandleType h) noexcept;
    void await_resume() const noexcept {}
};

template <typename T>
concept AsyncOperationLike = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

template <typename A>
decltype(auto) RoutinePromise::await_transform(A&& awaitable) noexcept {
    using T = std::remove_cvref_t<A>;
    RoutineClock* clock = RoutineClock::Current();
    const long long frame = clock ? clock->frame : 0;
    if constexpr (std::is_same_v<T, NextFrame>) {
        return WaitAwaiter{{WaitKind::NextFrame, 0.0, frame, {}, {}}};
    } else if constexpr (std::is_same_v<T, Seconds>) {
        return WaitAwaiter{{WaitKind::Seconds, (clock ? clock->scaledTime : 0.0) + awaitable.seconds, frame, {}, {}}};
    } else if constexpr (std::is_same_v<T, RealSeconds>) {
        return WaitAwaiter{{WaitKind::RealSeconds, (clock ? clock->unscaledTime : 0.0) + awaitable.seconds, frame, {}, {}}};
    } else if constexpr (std::is_same_v<T, Until>) {
        return WaitAwaiter{{WaitKind::Until, 0.0, frame, std::move(awaitable.predicate), {}}};
    } else if constexpr (std::is_same_v<T, WhileTrue>) {
        return WaitAwaiter{{WaitKind::While, 0.0, frame, std::move(awaitable.predicate), {}}};
    } else if constexpr (std::is_same_v<T, NextPhysicsStep>) {
        return WaitAwaiter{{WaitKind::PhysicsStep, 0.0, frame, {}, {}}};
    } else if constexpr (std::is_same_v<T, EndOfFrame>) {
        return WaitAwaiter{{WaitKind::EndOfFrame, 0.0, frame, {}, {}}};
    } else if constexpr (std::is_same_v<T, Routine>) {
        return ChildAwaiter{std::move(awaitable)};
    } else if constexpr (AsyncOperationLike<T>) {
        const T* op = &awaitable;  // a temporary lives until the co_await's full expression ends
        return WaitAwaiter{{WaitKind::Until, 0.0, frame - 1, [op] { return op->IsDone(); }, {}}, op->IsDone()};
    } else {
        static_assert(sizeof(T) == 0, "a routine cannot wait on this");
    }
}

}  // namespace detail
}  // namespace engine
