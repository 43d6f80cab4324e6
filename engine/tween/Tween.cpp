/*
 * Implements the public handles as thin calls on cores owned by a TweenManager. Each call resolves
 * the stored key again, so a dead tween gives a neutral value or a no-op. Control calls pass
 * through Nested and start-shaping setters through Shaped, which keep outside code from disturbing
 * a tween that a sequence drives or that has already started. The Sequence methods go through
 * Building or Joinable and then add to the SequenceCore timeline.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <limits>

namespace engine {
namespace detail {
namespace {

// A control call on a tween inside a sequence: the sequence drives it, so the call is refused.
bool Nested(const TweenCore* core, const char* what) {
    // A dead handle counts as nested, so the callers' single !Nested test also guards their
    // dereference. It is silent, unlike the refusal below.
    if (core == nullptr) return true;
    if (core->parent == nullptr) return false;
    log::Warning("Tween::{}: the tween is inside a sequence and is driven by it; ignored", what);
    return true;
}

// A setter that shapes the start, refused once the tween has started or joined a sequence.
bool Shaped(const TweenCore* core, const char* what) {
    // The result has the opposite sense to Nested: true means the core exists and may be changed.
    if (core == nullptr) return false;
    if (core->parent != nullptr) {
        log::Warning("Tween::{}: the tween is inside a sequence; ignored", what);
        return false;
    }
    if (core->started) {
        log::Warning("Tween::{}: the tween has already started; ignored", what);
        return false;
    }
    return true;
}

// NaN, infinity and negative values all become 0.
float Finite(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

TweenCore* TweenHandleBase::Resolve() const { return TweenManager::Resolve(m_key); }

bool TweenHandleBase::IsActive() const { return Resolve() != nullptr; }

bool TweenHandleBase::IsPlaying() const {
    const TweenCore* core = Resolve();
    if (core == nullptr || core->complete) return false;
    // A child's own playing flag is set when it joins, so pausing shows only on the outermost
    // sequence. The child's completion is tested apart, as it can end while the sequence goes on.
    const TweenCore& root = core->Root();
    return root.playing && !root.complete;
}

bool TweenHandleBase::IsComplete() const {
    const TweenCore* core = Resolve();
    return core != nullptr && core->complete;
}

float TweenHandleBase::Elapsed(bool includeLoops) const {
    const TweenCore* core = Resolve();
    if (core == nullptr || !core->started) return 0.0f;
    // The core's time includes the delay, so it is taken off here and held at 0 during it.
    const double played = std::max(0.0, core->time - core->delay);
    if (includeLoops) return static_cast<float>(played);
    // At the end stepsDone counts the final loop too, so the subtraction below would give 0
    // instead of a full loop.
    if (core->complete) return core->duration;
    if (core->duration <= 0.0f) return 0.0f;
    // With duration 2, 5 seconds played and 2 loops done, the position in the current loop is 1.
    return static_cast<float>(played - static_cast<double>(core->stepsDone) * core->duration);
}

float TweenHandleBase::ElapsedPercentage(bool includeLoops) const {
    const TweenCore* core = Resolve();
    if (core == nullptr) return 0.0f;
    // Tested before the duration, so a finished tween of no length reports 1 and avoids the
    // division.
    if (core->complete) return 1.0f;
    if (!core->started || core->duration <= 0.0f) return 0.0f;
    // Duration 2, 3 loops and 3 seconds played give 0.5. An endless tween has no total and falls
    // through to the current loop.
    if (includeLoops && core->loops > 0) return Elapsed(true) / (core->duration * static_cast<float>(core->loops));
    return Elapsed(false) / core->duration;
}

float TweenHandleBase::Duration(bool includeLoops) const {
    const TweenCore* core = Resolve();
    if (core == nullptr) return 0.0f;
    if (!includeLoops) return core->duration;
    if (core->loops < 0) return std::numeric_limits<float>::infinity();
    return core->duration * static_cast<float>(core->loops);
}

int TweenHandleBase::CompletedLoops() const {
    const TweenCore* core = Resolve();
    // Each pass counts, so a yoyo's way out and way back make 2.
    return core == nullptr ? 0 : static_cast<int>(core->stepsDone);
}

int TweenHandleBase::Loops() const {
    const TweenCore* core = Resolve();
    return core == nullptr ? 0 : core->loops;
}

float TweenHandleBase::Delay() const {
    const TweenCore* core = Resolve();
    return core == nullptr ? 0.0f : core->delay;
}

void TweenHandleBase::Kill(bool complete) const {
    TweenCore* core = Resolve();
    if (!Nested(core, "Kill")) core->Kill(complete);
}

void TweenHandleBase::Complete(bool withCallbacks) const {
    TweenCore* core = Resolve();
    if (!Nested(core, "Complete")) core->Complete(withCallbacks);
}

void TweenHandleBase::Restart(bool includeDelay) const {
    TweenCore* core = Resolve();
    if (!Nested(core, "Restart")) core->Restart(includeDelay, true);
}

void TweenHandleBase::Rewind(bool includeDelay) const {
    TweenCore* core = Resolve();
    // Shares Restart with the call above; the false leaves the tween paused at its start.
    if (!Nested(core, "Rewind")) core->Restart(includeDelay, false);
}

void TweenHandleBase::Goto(float seconds, bool andPlay) const {
    TweenCore* core = Resolve();
    if (!Nested(core, "Goto")) core->Goto(std::isfinite(seconds) ? seconds : 0.0f, andPlay);
}

void TweenHandleBase::StopLoopingAfterCurrent() const {
    TweenCore* core = Resolve();
    if (!Nested(core, "StopLoopingAfterCurrent")) core->StopLoopingAfterCurrent();
}

void TweenHandleBase::PauseImpl(bool paused) const {
    TweenCore* core = Resolve();
    // Only the flag that Step reads changes. Play does not revive a completed tween, because Step
    // also returns on complete.
    if (!Nested(core, paused ? "Pause" : "Play")) core->playing = !paused;
}

void TweenHandleBase::SetEaseImpl(Ease ease, float overshootOrAmplitude, float period) const {
    TweenCore* core = Resolve();
    if (core == nullptr) return;
    core->ease = ease;
    core->easeParam = overshootOrAmplitude;
    core->easePeriod = period;
    // Eased prefers a curve over the ease, so an old curve would hide the new ease if it stayed.
    if (core->extras) core->extras->curve = nullptr;
}

void TweenHandleBase::SetEaseCurveImpl(EaseCurve curve) const {
    if (TweenCore* core = Resolve()) core->Extras().curve = std::move(curve);
}

void TweenHandleBase::SetDelayImpl(float seconds) const {
    TweenCore* core = Resolve();
    if (Shaped(core, "SetDelay")) core->delay = Finite(seconds);
}

void TweenHandleBase::SetLoopsImpl(int loops, LoopType type) const {
    TweenCore* core = Resolve();
    if (core == nullptr) return;
    // The sequence measured this tween's span when it was added, and a new loop count would no
    // longer match it. A started tween outside a sequence may still change its loops.
    if (core->parent != nullptr) {
        log::Warning("Tween::SetLoops: the tween is inside a sequence; ignored");
        return;
    }
    // Any negative count becomes -1 and 0 becomes 1, so the core sees either endless or at least
    // one loop.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loopType = type;
}

void TweenHandleBase::SetUpdateImpl(bool unscaled) const {
    if (TweenCore* core = Resolve()) core->unscaled = unscaled;
}

void TweenHandleBase::SetTargetImpl(const void* target) const {
    if (TweenCore* core = Resolve()) core->target = target;
}

void TweenHandleBase::SetIdImpl(std::string id) const {
    if (TweenCore* core = Resolve()) core->Extras().id = std::move(id);
}

void TweenHandleBase::SetLinkImpl(LifeWatch watch) const {
    if (TweenCore* core = Resolve()) core->link = std::move(watch);
}

void TweenHandleBase::SetSpeedBasedImpl(bool on) const {
    TweenCore* core = Resolve();
    if (!Shaped(core, "SetSpeedBased")) return;
    // A sequence's duration is the length of its timeline, so it cannot be read as a speed.
    if (core->kind != TweenCore::Kind::Value) {
        log::Warning("Tween::SetSpeedBased: only value tweens can be speed-based; ignored");
        return;
    }
    core->speedBased = on;
}

void TweenHandleBase::SetRelativeImpl(bool on) const {
    TweenCore* core = Resolve();
    if (Shaped(core, "SetRelative")) core->relative = on;
}

void TweenHandleBase::SetAutoKillImpl(bool on) const {
    if (TweenCore* core = Resolve()) core->autoKill = on;
}

void TweenHandleBase::SetKillAllExemptImpl(bool on) const {
    if (TweenCore* core = Resolve()) core->exempt = on;
}

void TweenHandleBase::SetHookImpl(HookKind hook, std::function<void()> fn) const {
    TweenCore* core = Resolve();
    if (core == nullptr) return;
    // Shared ownership lets FireHook hold the function while it runs, even if it replaces itself.
    // An empty function becomes null and so removes the hook. Each kind has one slot, so a second
    // call replaces the first.
    detail::Hook shared = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    TweenExtras& extras = core->Extras();
    switch (hook) {
        case HookKind::Start: extras.onStart = std::move(shared); break;
        case HookKind::Update: extras.onUpdate = std::move(shared); break;
        case HookKind::StepComplete: extras.onStepComplete = std::move(shared); break;
        case HookKind::Complete: extras.onComplete = std::move(shared); break;
        case HookKind::Kill: extras.onKill = std::move(shared); break;
    }
}

}  // namespace detail

namespace {

// Returns null for a dead handle without logging; only a started sequence is reported. The kind
// test is what makes the static_cast below valid.
detail::SequenceCore* Building(const detail::TweenHandleBase& handle, const char* what) {
    detail::TweenCore* core = TweenManager::Resolve(handle.Key());
    if (core == nullptr || core->kind != detail::TweenCore::Kind::Sequence) return nullptr;
    auto* sequence = static_cast<detail::SequenceCore*>(core);
    if (sequence->started) {
        log::Error("Sequence::{}: the sequence has already started; nothing was added", what);
        return nullptr;
    }
    return sequence;
}

// The sequence and the tween to add, or nulls (with the reason logged) when it cannot be added.
std::pair<detail::SequenceCore*, detail::TweenCore*> Joinable(const detail::TweenHandleBase& handle, const Tween& tween,
                                                            const char* what) {
    detail::SequenceCore* sequence = Building(handle, what);
    if (sequence == nullptr) return {nullptr, nullptr};
    detail::TweenCore* child = TweenManager::Resolve(tween.Key());
    if (child == nullptr) {
        log::Warning("Sequence::{}: the tween is not active; nothing was added", what);
        return {nullptr, nullptr};
    }
    // A refused tween is left unchanged, outside the sequence. Refusal must come before AddTween,
    // which does not repeat these checks.
    if (std::string why = sequence->Refusal(*child); !why.empty()) {
        log::Error("Sequence::{}: {}; nothing was added", what, why);
        return {nullptr, nullptr};
    }
    return {sequence, child};
}

// Same rule as Finite, widened to the double used by the timeline.
double Seconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0; }

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto [sequence, child] = Joinable(*this, tween, "Append"); sequence != nullptr)
        sequence->AddTween(*child, sequence->Length(), false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto [sequence, child] = Joinable(*this, tween, "Join"); sequence != nullptr)
        sequence->AddTween(*child, sequence->LastInsert(), false);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto [sequence, child] = Joinable(*this, tween, "Insert"); sequence != nullptr)
        sequence->AddTween(*child, Seconds(atSeconds), false);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto [sequence, child] = Joinable(*this, tween, "Prepend"); sequence != nullptr)
        sequence->AddTween(*child, 0.0, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceCore* sequence = Building(*this, "AppendInterval")) sequence->AppendInterval(Seconds(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceCore* sequence = Building(*this, "PrependInterval")) sequence->PrependInterval(Seconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (detail::SequenceCore* sequence = Building(*this, "AppendCallback"))
        sequence->AddCallback(sequence->Length(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (detail::SequenceCore* sequence = Building(*this, "InsertCallback"))
        sequence->AddCallback(Seconds(atSeconds), std::move(fn));
    return *this;
}

}  // namespace engine
