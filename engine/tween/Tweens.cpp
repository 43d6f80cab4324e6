/*
 * Forwards static calls to whichever TweenManager is current at the moment of the call; no manager
 * is cached here, so a change of current manager takes effect on the next call. Creation calls
 * obtain it through Manager, which logs when there is none, and then return a default-constructed
 * handle. Control and query calls ask for it directly and fall back to 0 or false.
 */
#include "engine/tween/Tweens.h"

#include "engine/base/Log.h"

namespace engine {

// May return null, so each caller has to test the result. `what` only names the facade call in the
// log, as in "Tweens::Punch".
TweenManager* Tweens::Manager(const char* what) {
    TweenManager* manager = TweenManager::Current();
    if (manager == nullptr) log::Error("Tweens::{}: no current TweenManager; nothing was created", what);
    return manager;
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    TweenManager* manager = Manager("DelayedCall");
    return manager ? manager->DelayedCall(delay, std::move(callback), unscaled) : Tween();
}

// The return type is qualified because inside Tweens the plain name Sequence means this function.
engine::Sequence Tweens::Sequence() {
    TweenManager* manager = Manager("Sequence");
    return manager ? manager->NewSequence() : engine::Sequence();
}

Tween Tweens::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                    int vibrato, float elasticity) {
    TweenManager* manager = Manager("Punch");
    return manager ? manager->Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity) : Tween();
}

Tween Tweens::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                    int vibrato, float randomness, bool fadeOut) {
    TweenManager* manager = Manager("Shake");
    return manager ? manager->Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut)
                   : Tween();
}

// Control calls with no current manager have nothing to act on: no error.
int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}
// A result of 0 can mean either no match or no current manager; callers can't tell the two apart.
int Tweens::Kill(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}
int Tweens::Kill(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(id, complete) : 0;
}
int Tweens::Complete(const void* target, bool withCallbacks) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Complete(target, withCallbacks) : 0;
}
int Tweens::Complete(std::string_view id, bool withCallbacks) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Complete(id, withCallbacks) : 0;
}
// The null test short-circuits, so having no manager reads as not tweening.
bool Tweens::IsTweening(const void* target, bool alsoPlaying) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target, alsoPlaying);
}
bool Tweens::IsTweening(std::string_view id, bool alsoPlaying) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(id, alsoPlaying);
}
// Counts the current manager's tweens only; those of other live managers are not included.
int Tweens::TotalPlaying() {
    TweenManager* m = TweenManager::Current();
    return m ? m->TotalPlaying() : 0;
}

}  // namespace engine
