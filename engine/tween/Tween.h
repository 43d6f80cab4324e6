#pragma once
// Tween and Sequence: weak handles to tweens that a TweenManager owns. A handle outlives its tween
// safely: once the tween is killed, completed and auto-killed, or its manager is destroyed, every call
// is a no-op and IsActive() reads false. Handles are cheap to copy; keep one to control a tween later.
//
// Lifetime rules:
// - A tween inside a sequence is driven only by the sequence: Kill, Complete, Pause, Play, Restart,
//   Rewind, Goto and the shape setters (delay, loops, speed-based, relative) on it are ignored with a
//   warning. Its callbacks still run, and it dies with the sequence.
// - SetLink(watch): once the watched object is dead the tween is killed silently at its next update
//   (and before any callback would run), without OnComplete or OnKill.
// - OnKill runs whenever a tween dies (Kill, KillAll, auto-kill after completion), never for a link
//   death or for the manager's destruction.
// - Delay, relative and speed-based shape the start: they take effect only before the tween starts.
#include "engine/base/Life.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <string>

namespace engine {

class Tween;

namespace detail {

class TweenCore;

class TweenHandleBase {
public:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenKey key) : m_key(key) {}

    // queries
    bool IsActive() const;
    // Active, not paused and not complete (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Reached its end and is still alive (auto-kill off, or inside a sequence).
    bool IsComplete() const;
    // Seconds played, delay excluded; without loops, the position inside the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Elapsed as a fraction of Duration() (an endless tween reports the current loop's fraction).
    float ElapsedPercentage(bool includeLoops = true) const;
    // One loop's length, or all loops (infinity when endless); a speed-based tween reports its speed
    // until it starts.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    // -1 for endless.
    int Loops() const;
    float Delay() const;

    // control
    // complete = true first completes the tween (with its callbacks), then kills it.
    void Kill(bool complete = false) const;
    // Jumps to the end; an endless tween ends at the end of its current loop. With callbacks, the
    // step callbacks of every loop jumped over run, then OnComplete; without, OnUpdate,
    // OnStepComplete, OnComplete and a sequence's inner callbacks are skipped (OnKill still runs when
    // auto-kill ends it). Called from the tween's own last callbacks it is already under way.
    void Complete(bool withCallbacks = true) const;
    // From the beginning; the start values read at the first start are kept.
    void Restart(bool includeDelay = true) const;
    // Back to the start value, paused.
    void Rewind(bool includeDelay = true) const;
    // Seeks to `seconds` of play (delay excluded, loops included) without running callbacks; pauses
    // unless `andPlay`. A seek to the end leaves the tween complete (auto-kill does not apply).
    void Goto(float seconds, bool andPlay = false) const;
    // The current loop becomes the last one ("complete after the current loop").
    void StopLoopingAfterCurrent() const;

    detail::TweenKey Key() const { return m_key; }
    friend bool operator==(const TweenHandleBase& a, const TweenHandleBase& b) { return a.m_key == b.m_key; }

protected:
    TweenCore* Resolve() const;
    void PauseImpl(bool paused) const;
    void SetEaseImpl(Ease ease, float overshootOrAmplitude, float period) const;
    void SetEaseCurveImpl(EaseCurve curve) const;
    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetUpdateImpl(bool unscaled) const;
    void SetTargetImpl(const void* target) const;
    void SetIdImpl(std::string id) const;
    void SetLinkImpl(LifeWatch watch) const;
    void SetSpeedBasedImpl(bool on) const;
    void SetRelativeImpl(bool on) const;
    void SetAutoKillImpl(bool on) const;
    void SetKillAllExemptImpl(bool on) const;
    enum class HookKind { Start, Update, StepComplete, Complete, Kill };
    void SetHookImpl(HookKind hook, std::function<void()> fn) const;

    TweenKey m_key;
};

// The fluent setters, returning the handle's own type so chains keep working on a Sequence.
template <typename Self>
class TweenControls : public TweenHandleBase {
public:
    using TweenHandleBase::TweenHandleBase;

    // Back's overshoot or Elastic's amplitude, and Elastic's period; defaults are the standard values.
    Self& SetEase(Ease ease, float overshootOrAmplitude = easing::kDefaultParam, float period = easing::kDefaultParam) {
        SetEaseImpl(ease, overshootOrAmplitude, period);
        return Me();
    }
    // Any curve over [0, 1], e.g. an authored animation curve.
    Self& SetEase(EaseCurve curve) {
        SetEaseCurveImpl(std::move(curve));
        return Me();
    }
    Self& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return Me();
    }
    // loops: -1 for endless; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return Me();
    }
    // true: the unscaled clock (runs at time scale 0); false (the default): the scaled clock.
    Self& SetUpdate(bool unscaled) {
        SetUpdateImpl(unscaled);
        return Me();
    }
    // What Tweens::Kill(target) and friends match (e.g. the transform being moved).
    Self& SetTarget(const void* target) {
        SetTargetImpl(target);
        return Me();
    }
    Self& SetId(std::string id) {
        SetIdImpl(std::move(id));
        return Me();
    }
    Self& SetLink(LifeWatch watch) {
        SetLinkImpl(std::move(watch));
        return Me();
    }
    // The duration given at creation is read as units (degrees for rotations) per second.
    Self& SetSpeedBased(bool on = true) {
        SetSpeedBasedImpl(on);
        return Me();
    }
    // The end value is added to the start value read when the tween starts.
    Self& SetRelative(bool on = true) {
        SetRelativeImpl(on);
        return Me();
    }
    // Off: the tween stays alive (complete, controllable) after it ends.
    Self& SetAutoKill(bool on = true) {
        SetAutoKillImpl(on);
        return Me();
    }
    // KillAll spares it (service timers that must survive a scene change).
    Self& SetKillAllExempt(bool on = true) {
        SetKillAllExemptImpl(on);
        return Me();
    }
    // Once, when the tween first starts (after its delay).
    Self& OnStart(std::function<void()> fn) {
        SetHookImpl(HookKind::Start, std::move(fn));
        return Me();
    }
    // After every update that moved the value.
    Self& OnUpdate(std::function<void()> fn) {
        SetHookImpl(HookKind::Update, std::move(fn));
        return Me();
    }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> fn) {
        SetHookImpl(HookKind::StepComplete, std::move(fn));
        return Me();
    }
    Self& OnComplete(std::function<void()> fn) {
        SetHookImpl(HookKind::Complete, std::move(fn));
        return Me();
    }
    Self& OnKill(std::function<void()> fn) {
        SetHookImpl(HookKind::Kill, std::move(fn));
        return Me();
    }
    Self& Pause() {
        PauseImpl(true);
        return Me();
    }
    Self& Play() {
        PauseImpl(false);
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace detail

class Tween : public detail::TweenControls<Tween> {
public:
    using TweenControls::TweenControls;
};

// A timeline of tweens and callbacks, itself a tween (it nests, loops, eases as a whole, and its
// clock drives everything inside). Build it before it starts: additions to a started sequence are
// refused with an error. A tween handed to a sequence must be alive, not started and not already
// inside one; endless loops inside a sequence count as one loop; speed-based is not honoured inside.
class Sequence : public detail::TweenControls<Sequence> {
public:
    using TweenControls::TweenControls;
    operator Tween() const { return Tween(m_key); }

    // At the current end.
    Sequence& Append(const Tween& tween);
    // Together with the tween last appended, inserted or prepended.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    // At the start, pushing everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

}  // namespace engine
