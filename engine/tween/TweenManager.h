#pragma once
// Owns and drives the tweens of one world. The world calls Update once per frame and makes its
// manager the current one, which the Tweens facade uses.
//
// Timing rules:
// - Each tween advances on its own clock: the scaled delta, or the unscaled one after SetUpdate(true).
//   At time scale 0 scaled tweens freeze and unscaled ones carry on.
// - A tween's clock starts when it is created. Tweens created during an Update (in a callback) are
//   first advanced by the next Update; the first Update that advances a tween adds that Update's full
//   delta to its clock, nothing more.
// - So a delayed call of d seconds fires at the first Update at which its clock has advanced by at
//   least d since creation, and one of 0 s fires at the next Update, whatever its clock.
// - Within one Update tweens advance in creation order; callbacks may create, kill or complete any
//   tween (themselves included) and call KillAll. Killed tweens are freed after the Update.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
class TweenCore;
class BusyScope;
class SequenceCore;
}  // namespace detail

class TweenManager {
public:
    TweenManager();
    // Drops every tween silently (no callbacks); handles read as inactive afterwards.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every live top-level tween by the delta of its clock. Negative or non-finite deltas
    // count as 0. A call from inside a tween callback is refused.
    void Update(float scaledDelta, float unscaledDelta);

    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    // creation (the Tweens facade forwards here)
    // Reads the start value from `getter` when the tween starts (after its delay) and writes every
    // update through `setter`. Quat tweens slerp the shortest way.
    template <Tweenable T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
             T endValue, float duration);
    // Runs `callback` once `delay` seconds have passed; with SetLoops it runs at the end of every
    // loop (before OnStepComplete), then OnComplete runs once after the last.
    Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);
    engine::Sequence NewSequence();
    // Swings about the start value and settles exactly on it: `vibrato` swings per second (at least
    // two), `elasticity` 0..1 how far each swing goes back past the start.
    Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                int vibrato = 10, float elasticity = 1.0f);
    // Random jolts of up to `strength` per axis (through engine::random), `vibrato` per second, each
    // turning away from the last by at most `randomness` degrees; fades out and ends on the start value.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // control by identity; each returns the number of top-level tweens affected
    // KillAll spares tweens marked SetKillAllExempt.
    int KillAll(bool complete = false);
    int Kill(const void* target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    int Complete(const void* target, bool withCallbacks = true);
    int Complete(std::string_view id, bool withCallbacks = true);
    int Complete(const char* id, bool withCallbacks = true) { return Complete(std::string_view(id), withCallbacks); }
    bool IsTweening(const void* target, bool alsoPlaying = false) const;
    bool IsTweening(std::string_view id, bool alsoPlaying = false) const;
    bool IsTweening(const char* id, bool alsoPlaying = false) const { return IsTweening(std::string_view(id), alsoPlaying); }

    // counts
    // Live top-level tweens that are playing (not paused, not complete).
    int TotalPlaying() const;
    // Live top-level tweens.
    int TotalActive() const;
    // Tween objects held, including sequence children and the dead awaiting the end of an Update.
    std::size_t StorageCount() const;

    // Internal: resolves a handle's key.
    static detail::TweenCore* Resolve(const detail::TweenKey& key);

private:
    friend class detail::TweenCore;
    friend class detail::BusyScope;
    friend class detail::SequenceCore;

    struct Slot {
        std::unique_ptr<detail::TweenCore> core;
        std::uint32_t generation = 1;
    };

    detail::TweenKey Adopt(std::unique_ptr<detail::TweenCore> core);
    void Bury(detail::TweenCore& core);
    void MarkOrderDirty() { m_orderDirty = true; }
    void Collect();
    void Release(detail::TweenCore& core, std::vector<std::unique_ptr<detail::TweenCore>>& trash);
    template <typename Match>
    int KillMatching(const Match& match, bool complete, bool spareExempt);
    template <typename Match>
    int CompleteMatching(const Match& match, bool withCallbacks);
    template <typename Match>
    bool AnyMatching(const Match& match, bool alsoPlaying) const;

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<detail::TweenCore*> m_order;  // top-level tweens in creation order
    std::vector<detail::TweenCore*> m_grave;  // top-level tweens dead since the last collection
    int m_busy = 0;
    bool m_updating = false;
    bool m_orderDirty = false;
    std::uint32_t m_registryIndex = 0;
    std::uint32_t m_registryGeneration = 0;
};

extern template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
extern template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
extern template Tween TweenManager::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
extern template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
extern template Tween TweenManager::To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

}  // namespace engine
