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
//
// Warning (GCC 12): a lambda written inside the co_await expression is destroyed twice if it captures
// something with a destructor (a shared_ptr, a string) by value. Name such a predicate first:
//     auto ready = [handle] { return handle.IsDone(); };
//     co_await engine::Until(ready);
// Lambdas capturing only `this`, references or raw pointers are safe inline.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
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
// Until and WhileTrue stay trivially destructible (the predicate travels by pointer and the wait takes
// ownership when awaited), so a second destruction of the operand itself is harmless.
struct Until {
    std::function<bool()>* predicate;
    template <typename F>
    explicit Until(F p) : predicate(new std::function<bool()>(std::move(p))) {}
};
struct WhileTrue {
    std::function<bool()>* predicate;
    template <typename F>
    explicit WhileTrue(F p) : predicate(new std::function<bool()>(std::move(p))) {}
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
    } else if constexpr (std::is_same_v<T, Until> || std::is_same_v<T, WhileTrue>) {
        std::unique_ptr<std::function<bool()>> owned(std::exchange(awaitable.predicate, nullptr));
        std::function<bool()> predicate = owned ? std::move(*owned) : std::function<bool()>();
        return WaitAwaiter{{std::is_same_v<T, Until> ? WaitKind::Until : WaitKind::While, 0.0, frame, std::move(predicate), {}}};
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
