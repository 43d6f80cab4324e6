#pragma once
// Internal: a sequence's timeline. Items are kept sorted by start time (insertion order among equal
// starts); moving forward visits them in that order, moving backward (a yoyo loop) in reverse, so the
// state shown is always the one of the latest item that covers the position. A callback fires when
// the position crosses its time in either direction.
#include "engine/tween/TweenCore.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    explicit SequenceCore(TweenManager& manager);

    // Why `child` cannot join this sequence, or empty when it can.
    std::string Refusal(const TweenCore& child) const;
    // Takes `child` (which has passed Refusal) at `at` seconds; `front` puts it first (Prepend).
    void AddTween(TweenCore& child, double at, bool front);
    void AddCallback(double at, std::function<void()> fn);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    double Length() const { return m_length; }
    double LastInsert() const { return m_lastInsert; }

    void ResetToStart() override;
    void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

protected:
    void Apply(float eased, std::int64_t loop, bool callbacks) override;
    void EndLoop(std::int64_t loop, bool last, bool callbacks) override;
    void OnDeath() override;

private:
    struct Item {
        double start = 0.0;
        double span = 0.0;
        TweenCore* tween = nullptr;  // null for a callback
        std::function<void()> callback;
    };
    void Insert(Item item, bool front);
    void Shift(double seconds);
    void MoveChildren(double position, bool callbacks);
    void ResetChildren();

    std::vector<Item> m_items;
    double m_length = 0.0;
    double m_lastInsert = 0.0;
    double m_lastPosition = -1.0;  // where the children were last moved to; -1: before the start
    std::int64_t m_appliedLoop = 0;
};

}  // namespace engine::detail
