/*
 * Advances a tween along its clock and turns time into loops, eased progress and callbacks. Step
 * drives root tweens frame by frame and handles the common case itself; loop boundaries, starts,
 * seeks and completion go through MoveTo, which ends in FinishAtEnd. Derived classes show the
 * value through Apply, EndLoop and Startup. User callbacks may kill, rewind or move the same
 * tween, so each move takes a fresh evalSerial and stops as soon as Aborted reports that it no
 * longer holds.
 */
#include "engine/tween/TweenCore.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// A counter rather than a flag, because callbacks can open further scopes; it returns to its old
// value when the outermost one closes.
BusyScope::BusyScope(TweenManager& manager) : m_manager(manager) { ++m_manager.m_busy; }
BusyScope::~BusyScope() { --m_manager.m_busy; }

TweenCore::TweenCore(TweenManager& owner, Kind k, float length)
    : manager(owner), kind(k), duration(std::isfinite(length) && length > 0.0f ? length : 0.0f) {}

double TweenCore::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7.
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

TweenExtras& TweenCore::Extras() {
    if (!extras) extras = std::make_unique<TweenExtras>();
    return *extras;
}

const TweenCore& TweenCore::Root() const {
    const TweenCore* core = this;
    while (core->parent != nullptr) core = core->parent;
    return *core;
}

float TweenCore::Eased(float t) const {
    // A curve wins over the ease and sees only values from 0 to 1.
    if (extras && extras->curve) return extras->curve(std::clamp(t, 0.0f, 1.0f));
    return easing::Evaluate(ease, t, easeParam, easePeriod);
}

float TweenCore::LoopEndProgress(std::int64_t loop) const {
    // Loops count from 0, so a yoyo's odd loops run backward and end at 0.
    return loopType == LoopType::Yoyo && (loop % 2) == 1 ? 0.0f : 1.0f;
}

// Returns true when the caller must stop at once. The link is tested right before the call, as an
// earlier callback may have ended the watched object's life.
bool TweenCore::Fire(const std::function<void()>& fn, std::uint32_t serial) {
    if (!fn) return false;
    if (LinkDead()) {
        Die(false);
        return true;
    }
    BusyScope busy(manager);
    fn();
    return Aborted(serial);
}

bool TweenCore::FireHook(const Hook TweenExtras::*hook, std::uint32_t serial) {
    if (!extras) return false;
    Hook keep = (*extras).*hook;  // survives the callback replacing it
    return keep && Fire(*keep, serial);
}

void TweenCore::Die(bool notify) {
    if (!alive) return;
    // Cleared before OnDeath and onKill run, so a nested Die returns at once and onKill cannot run
    // twice.
    alive = false;
    playing = false;
    OnDeath();
    if (parent == nullptr) manager.Bury(*this);
    if (notify && !LinkDead() && extras && extras->onKill) {
        Hook keep = extras->onKill;
        BusyScope busy(manager);
        (*keep)();
    }
}

void TweenCore::Step(double delta) {
    // Tweens with a parent are left out, since their sequence moves them.
    if (!alive || !playing || complete || parent != nullptr) return;
    if (LinkDead()) {
        Die(false);
        return;
    }
    // Fast path: a frame that stays inside the current loop needs no boundary bookkeeping.
    if (started && duration > 0.0f && (loops < 0 || stepsDone < loops)) {
        const double length = duration;
        const double loopStart = static_cast<double>(delay) + static_cast<double>(stepsDone) * length;
        const double to = time + delta;
        // Both ends must lie inside the current loop. With delay 1, length 2 and 1 loop done, that
        // loop starts at 3; a step from 3.25 to 3.5 gives progress 0.25, or 0.75 on a yoyo's way
        // back. Times in the delay or within kTimeEpsilon of the loop's end go to MoveTo.
        if (time >= loopStart && to < loopStart + length - kTimeEpsilon) {
            if (to == time) return;
            BusyScope busy(manager);
            const std::uint32_t serial = ++evalSerial;
            finishing = false;
            time = to;
            float progress = static_cast<float>((to - loopStart) / length);
            if (loopType == LoopType::Yoyo && (stepsDone % 2) == 1) progress = 1.0f - progress;
            Apply(Eased(progress), stepsDone, true);
            if (!Aborted(serial)) FireHook(&TweenExtras::onUpdate, serial);
            return;
        }
    }
    MoveTo(time + delta, true, true);
}

void TweenCore::EndLoop(std::int64_t loop, bool, bool callbacks) { Apply(Eased(LoopEndProgress(loop)), loop, callbacks); }

bool TweenCore::RunStepCallbacks(std::uint32_t serial, bool last) {
    // On the last loop onUpdate comes before the step callbacks. For earlier loops MoveTo fires it
    // once, after the final value is shown.
    if (last && FireHook(&TweenExtras::onUpdate, serial)) return true;
    if (const std::function<void()>* fn = StepCallback(); fn != nullptr && Fire(*fn, serial)) return true;
    return FireHook(&TweenExtras::onStepComplete, serial);
}

void TweenCore::StepZeroLengthLoop(std::uint32_t serial, bool callbacks) {
    // An endless loop of no length makes one step per forward move, so it cannot spin for ever.
    time = delay;
    EndLoop(stepsDone, false, callbacks);
    if (Aborted(serial)) return;
    ++stepsDone;
    if (callbacks) RunStepCallbacks(serial, false);
}

// Moves to an absolute time that includes the delay. A forward move plays the end of each loop it
// passes, while a backward move only lowers the count and shows the new value.
void TweenCore::MoveTo(double to, bool callbacks, bool allowAutoKill) {
    if (!alive) return;
    const double span = Span();
    if (!(to > 0.0)) to = 0.0;  // NaN too
    // Snaps a time just short of the end, so rounding cannot leave the tween unfinished for
    // another frame.
    if (to >= span - kTimeEpsilon) to = span;
    const bool toEnd = to == span;  // a speed-based span is only known after the start
    // A started tween at its end but not yet complete still goes on, so that it can finish.
    if (started && to == time && (to < span || complete)) return;

    BusyScope busy(manager);
    const std::uint32_t serial = ++evalSerial;
    const bool forward = to >= time;
    time = to;
    finishing = false;

    if (time + kTimeEpsilon < delay) {  // inside the delay
        // Going back into the delay shows the start value again; a tween that never started only
        // records the time.
        if (started && !forward) {
            stepsDone = 0;
            complete = false;
            Apply(Eased(0.0f), 0, callbacks);
        }
        return;
    }
    if (time < delay) time = delay;
    if (!started) {
        started = true;
        Startup();
        if (Aborted(serial)) return;
        // Startup may change the duration, so the time is fitted to the new span, and a move meant
        // for the end stays at the end.
        time = toEnd ? Span() : std::min(time, Span());
        if (callbacks && FireHook(&TweenExtras::onStart, serial)) return;
    }
    if (loops < 0 && duration <= 0.0f) {
        if (forward) StepZeroLengthLoop(serial, callbacks);
        return;
    }

    // Where the new time falls: loops completed, and progress inside the current loop.
    const double local = time - delay;
    bool finished = false;
    std::int64_t completedNow = 0;
    std::int64_t loop = 0;
    float progress = 1.0f;
    if (duration <= 0.0f) {
        finished = true;
    } else {
        const double length = duration;
        auto whole = static_cast<double>(static_cast<std::int64_t>(local / length));  // local >= 0
        // The division can fall just below a whole number. With length 2, a local time less than
        // kTimeEpsilon short of 6 counts as 3 loops, not 2; a local time of 5 gives 2 loops and
        // progress 0.5.
        if ((whole + 1.0) * length - local < kTimeEpsilon) whole += 1.0;
        if (loops >= 0 && whole >= loops) {
            finished = true;
        } else {
            completedNow = static_cast<std::int64_t>(whole);
            loop = completedNow;
            progress = static_cast<float>(std::clamp((local - whole * length) / length, 0.0, 1.0));
        }
    }
    if (finished) {
        completedNow = loops;
        loop = loops - 1;
        time = Span();
        // Set before the callbacks run, so a Complete or Kill(true) made from them does not start
        // the ending a second time.
        finishing = forward;
    }

    bool endShown = false;
    if (forward) {
        // A hitch over many tiny loops shows the last ones only.
        stepsDone = std::max(stepsDone, completedNow - kMaxStepsPerMove);
        // With 1 loop done and 3 now completed, this shows the ends of loops 1 and 2 in turn, each
        // with its step callbacks.
        while (stepsDone < completedNow) {
            const std::int64_t k = stepsDone;
            const bool last = loops >= 0 && k >= loops - 1;
            EndLoop(k, last, callbacks);
            if (Aborted(serial)) return;
            // Counted before the callbacks, so CompletedLoops() read inside them includes this
            // loop.
            ++stepsDone;
            if (callbacks && RunStepCallbacks(serial, last)) return;
            if (last) {
                endShown = true;
                break;
            }
        }
    } else if (completedNow < stepsDone) {
        stepsDone = completedNow;
    }

    if (!finished) {
        complete = false;
        const float t = loopType == LoopType::Yoyo && (loop % 2) == 1 ? 1.0f - progress : progress;
        Apply(Eased(t), loop, callbacks);
        if (Aborted(serial)) return;
        if (callbacks) FireHook(&TweenExtras::onUpdate, serial);
        return;
    }
    // Reached when the loop above had no final step left to play, so the end value must still be
    // shown.
    if (!endShown) {
        EndLoop(loop, true, callbacks);
        if (Aborted(serial)) return;
        if (callbacks && FireHook(&TweenExtras::onUpdate, serial)) return;
    }
    FinishAtEnd(serial, callbacks, allowAutoKill);
}

void TweenCore::FinishAtEnd(std::uint32_t serial, bool callbacks, bool allowAutoKill) {
    // Set before onComplete, so IsComplete() is true inside it.
    complete = true;
    if (callbacks && FireHook(&TweenExtras::onComplete, serial)) return;
    finishing = false;
    // killWhenDone also applies where auto-kill is not allowed, because it records an explicit
    // request.
    const bool kill = killWhenDone || (allowAutoKill && autoKill);
    killWhenDone = false;
    if (kill && parent == nullptr) Die(true);
}

void TweenCore::Kill(bool completeFirst) {
    if (!alive) return;
    if (LinkDead()) {
        Die(false);
        return;
    }
    if (completeFirst) {
        if (finishing) {
            // Called from the tween's own last callbacks: the kill waits for FinishAtEnd, so
            // onComplete still comes before onKill.
            killWhenDone = true;
            return;
        }
        Complete(true);
        if (!alive) return;
    }
    Die(true);
}

void TweenCore::Complete(bool callbacks) {
    if (!alive) return;
    if (LinkDead()) {
        Die(false);
        return;
    }
    if (finishing) return;
    if (complete) {
        // A seek to the end leaves the tween complete but alive; completing it now applies the
        // auto-kill that the seek left out.
        if (autoKill && parent == nullptr) Die(true);
        return;
    }
    // Gives an endless tween a finite span that MoveTo can reach: with 4 loops done, loops becomes
    // 5.
    if (loops < 0) loops = static_cast<int>(std::min<std::int64_t>(stepsDone + 1, std::numeric_limits<int>::max()));
    MoveTo(Span(), callbacks, true);
}

void TweenCore::RewindProgress() {
    // Makes a move that is under way stop when a callback rewinds its tween, before it overwrites
    // the fields reset here.
    ++evalSerial;
    stepsDone = 0;
    complete = false;
    finishing = false;
    killWhenDone = false;
    time = 0.0;
}

void TweenCore::ResetToStart() {
    BusyScope busy(manager);
    RewindProgress();
    // An unstarted tween has no start value to show. started stays set, so playing again runs
    // neither Startup nor onStart.
    if (started) Apply(Eased(0.0f), 0, false);
}

void TweenCore::Restart(bool includeDelay, bool play) {
    if (!alive) return;
    if (LinkDead()) {
        Die(false);
        return;
    }
    ResetToStart();
    if (!alive) return;
    // Without the delay, the clock begins right at its end.
    time = includeDelay ? 0.0 : static_cast<double>(delay);
    playing = play;
}

void TweenCore::Goto(double seconds, bool andPlay) {
    if (!alive) return;
    if (LinkDead()) {
        Die(false);
        return;
    }
    if (!(seconds > 0.0)) seconds = 0.0;
    MoveTo(static_cast<double>(delay) + seconds, false, false);
    if (alive) playing = andPlay;
}

void TweenCore::StopLoopingAfterCurrent() {
    const std::int64_t current = stepsDone + 1;
    // Only ever lowers the count: with 1 of 5 loops done, loops becomes 2, and a tween already in
    // its last loop is unchanged.
    if (loops < 0 || loops > current) loops = static_cast<int>(std::min<std::int64_t>(current, std::numeric_limits<int>::max()));
}

}  // namespace engine::detail
