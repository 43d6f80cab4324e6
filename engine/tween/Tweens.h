#pragma once
// The static face of the current world's TweenManager, for game code:
//     Tweens::To(getter, setter, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
//     Tweens::DelayedCall(0.5f, [this] { Open(); }).SetLink(Life());
//     Tweens::Sequence().Append(a).Join(b).AppendInterval(0.2f).AppendCallback(done);
// With no current manager nothing is created (an error is logged) and the handles are inactive.
// Defaults: ease OutQuad for tweens, Linear for sequences; scaled clock; auto-kill on; one loop.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <string_view>
#include <type_traits>

namespace engine {

class Tweens {
public:
    Tweens() = delete;

    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                    T endValue, float duration) {
        TweenManager* manager = Manager("To");
        return manager ? manager->To<T>(std::move(getter), std::move(setter), endValue, duration) : Tween();
    }
    static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);
    static engine::Sequence Sequence();
    static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f);
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, float strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        return Shake(std::move(getter), std::move(setter), duration, Vec3(strength), vibrato, randomness, fadeOut);
    }

    // Each returns the number of tweens affected; only top-level tweens (not those inside a
    // sequence) match a target or an id. KillAll spares tweens marked SetKillAllExempt.
    static int KillAll(bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    static int Complete(const void* target, bool withCallbacks = true);
    static int Complete(std::string_view id, bool withCallbacks = true);
    static int Complete(const char* id, bool withCallbacks = true) { return Complete(std::string_view(id), withCallbacks); }
    static bool IsTweening(const void* target, bool alsoPlaying = false);
    static bool IsTweening(std::string_view id, bool alsoPlaying = false);
    static bool IsTweening(const char* id, bool alsoPlaying = false) { return IsTweening(std::string_view(id), alsoPlaying); }
    static int TotalPlaying();

private:
    // The current manager, or null with an error naming `what`.
    static TweenManager* Manager(const char* what);
};

}  // namespace engine
