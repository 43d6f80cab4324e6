#pragma once
// Internal: the state and stepping that every kind of tween shares (value tweens, punch, shake,
// delayed calls, sequences). Game code never sees this; it holds Tween/Sequence handles.
//
// Time model: `time` counts seconds since the tween was created (its delay included), clamped to the
// span delay + duration x loops. An Update adds its delta; a sequence sets its children's time from
// its own position. Positions within kTimeEpsilon of a boundary count as reached, so float frame
// deltas that sum to a hair under a delay still fire it.
#include "engine/base/Life.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace engine {
class TweenManager;
}

namespace engine::detail {

class SequenceCore;

inline constexpr double kTimeEpsilon = 1e-5;
inline constexpr std::int64_t kMaxStepsPerMove = 1000;

// A hook is shared so that a callback replacing itself (or its tween's other hooks) while it runs
// never destroys the function being executed.
using Hook = std::shared_ptr<const std::function<void()>>;

// Rarely set parts, kept out of line so the per-update data stays small.
struct TweenExtras {
    Hook onStart;
    Hook onUpdate;
    Hook onStepComplete;
    Hook onComplete;
    Hook onKill;
    std::string id;
    EaseCurve curve;
};

// Marks the manager busy while tween code or a callback runs, so nothing is freed under it.
class BusyScope {
public:
    explicit BusyScope(TweenManager& manager);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& m_manager;
};

class TweenCore {
public:
    enum class Kind : std::uint8_t { Value, Call, Sequence };

    TweenCore(TweenManager& manager, Kind kind, float duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // One Update on this tween's clock (top-level tweens only).
    void Step(double delta);
    // Moves to `to` seconds since creation; runs callbacks when asked; auto-kills a top-level
    // tween that reaches its end when `allowAutoKill`.
    void MoveTo(double to, bool callbacks, bool allowAutoKill);

    // control (callers have checked the tween is alive and top-level)
    void Kill(bool complete);
    void Complete(bool callbacks);
    void Restart(bool includeDelay, bool play);
    void Goto(double seconds, bool andPlay);
    void StopLoopingAfterCurrent();
    // Dies without any callback (link death, manager teardown).
    void KillSilently() { Die(false); }

    bool LinkDead() const { return link.Bound() && !link.Alive(); }
    double Span() const;
    TweenExtras& Extras();
    // The outermost sequence holding this tween, or itself.
    const TweenCore& Root() const;

    // Back to the state before the first update of a loop (sequences use it on their children).
    virtual void ResetToStart();
    virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}

    TweenManager& manager;
    const Kind kind;
    std::uint32_t slot = 0;
    SequenceCore* parent = nullptr;

    // config
    float delay = 0.0f;
    float duration = 0.0f;  // one loop; the speed while a speed-based tween has not started
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = easing::kDefaultTweenEase;
    float easeParam = easing::kDefaultParam;
    float easePeriod = easing::kDefaultParam;
    const void* target = nullptr;
    LifeWatch link;
    std::unique_ptr<TweenExtras> extras;
    bool unscaled = false;
    bool speedBased = false;
    bool relative = false;
    bool autoKill = true;
    bool exempt = false;

    // state
    bool alive = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    double time = 0.0;
    std::int64_t stepsDone = 0;  // loops completed
    // Set while the move that reaches the end runs its last callbacks: a Complete from one of them
    // is already under way, and a Kill(true) waits until OnComplete has run.
    bool finishing = false;
    bool killWhenDone = false;

protected:
    // Reads start values; a speed-based tween turns its speed into a duration here.
    virtual void Startup() {}
    // Shows the state at eased progress `eased` of loop `loop`.
    virtual void Apply(float eased, std::int64_t loop, bool callbacks) = 0;
    // Shows the state at the end of loop `loop`; `last` when no loop follows.
    virtual void EndLoop(std::int64_t loop, bool last, bool callbacks);
    // The delayed call's own callback, run at each step before OnStepComplete.
    virtual const std::function<void()>* StepCallback() const { return nullptr; }
    virtual void OnDeath() {}

    float Eased(float t) const;
    float LoopEndProgress(std::int64_t loop) const;
    // Runs `fn` for this tween; true when the caller must stop (the tween died, or a nested control
    // call re-evaluated it). `serial` is the caller's evaluation number.
    bool Fire(const std::function<void()>& fn, std::uint32_t serial);
    bool FireHook(const Hook TweenExtras::*hook, std::uint32_t serial);
    bool Aborted(std::uint32_t serial) const { return !alive || evalSerial != serial; }
    void Die(bool notify);
    // Back to time 0 with no step done and not complete; an evaluation under way stops.
    void RewindProgress();

    std::uint32_t evalSerial = 0;

private:
    void FinishAtEnd(std::uint32_t serial, bool callbacks, bool allowAutoKill);
    void StepZeroLengthLoop(std::uint32_t serial, bool callbacks);
    bool RunStepCallbacks(std::uint32_t serial, bool last);
};

}  // namespace engine::detail
