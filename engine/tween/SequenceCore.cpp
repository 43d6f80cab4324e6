/*
 * Maps one position on the sequence's own clock to a position for each child and to the callbacks
 * passed on the way. The Add and interval methods build a sorted timeline and keep m_length and
 * duration in step. Once playing, the base class calls Apply within a loop and EndLoop at its end,
 * and both hand over to MoveChildren, which compares the new position with m_lastPosition.
 * m_appliedLoop names the loop the children currently show, so a jump to another loop first
 * rewinds them through ResetChildren.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine::detail {

SequenceCore::SequenceCore(TweenManager& owner) : TweenCore(owner, Kind::Sequence, 0.0f) {
    ease = easing::kDefaultSequenceEase;
}

std::string SequenceCore::Refusal(const TweenCore& child) const {
    if (started) return "the sequence has already started";
    if (&child.manager != &manager) return "the tween belongs to another TweenManager";
    if (!child.alive) return "the tween is not active";
    if (child.parent != nullptr) return "the tween is already inside a sequence";
    if (child.started) return "the tween has already started";
    // The walk begins at this sequence, so it catches both adding itself and closing a longer
    // ring: with B inside A, B refuses A.
    for (const TweenCore* up = this; up != nullptr; up = up->parent) {
        if (up == &child) return "a sequence cannot contain itself";
    }
    return {};
}

void SequenceCore::AddTween(TweenCore& child, double at, bool front) {
    // Settled before Span() is read below, because an endless child would give an infinite span
    // and so an infinite sequence.
    if (child.loops < 0) {
        log::Warning("Sequence: an endless tween inside a sequence plays one loop");
        child.loops = 1;
    }
    if (child.speedBased) {
        log::Warning("Sequence: speed-based tweens are not supported inside a sequence; its speed is read as seconds");
        child.speedBased = false;
    }
    child.parent = this;
    child.playing = true;
    manager.MarkOrderDirty();
    // Includes the child's delay and all its loops: delay 0.5, duration 1 and 2 loops give 2.5. It
    // is measured once, and later moves are clamped to it.
    const double span = child.Span();
    // Shifting first keeps the new item itself at 0. With length 3 and a span of 2, the others
    // move by 2 and the length becomes 5, which the max below leaves alone.
    if (front) {
        Shift(span);
        at = 0.0;
    }
    at = std::max(0.0, at);
    Insert(Item{at, span, &child, {}}, front);
    m_lastInsert = at;
    m_length = std::max(m_length, at + span);
    duration = static_cast<float>(m_length);
}

// Leaves m_lastInsert alone, so a later Join still lines up with the last tween, not with this
// callback.
void SequenceCore::AddCallback(double at, std::function<void()> fn) {
    at = std::max(0.0, at);
    Insert(Item{at, 0.0, nullptr, std::move(fn)}, false);
    m_length = std::max(m_length, at);
    duration = static_cast<float>(m_length);
}

void SequenceCore::AppendInterval(double seconds) {
    m_length += std::max(0.0, seconds);
    duration = static_cast<float>(m_length);
}

void SequenceCore::PrependInterval(double seconds) {
    Shift(std::max(0.0, seconds));
    duration = static_cast<float>(m_length);
}

void SequenceCore::Insert(Item item, bool front) {
    if (front) {
        m_items.insert(m_items.begin(), std::move(item));
        return;
    }
    // upper_bound lands behind items with an equal start, which keeps insertion order among them.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    m_items.insert(at, std::move(item));
}

void SequenceCore::Shift(double seconds) {
    for (Item& item : m_items) item.start += seconds;
    m_lastInsert += seconds;
    m_length += seconds;
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
    for (Item& item : m_items) {
        if (item.tween != nullptr) fn(*item.tween);
    }
}

void SequenceCore::OnDeath() {
    for (Item& item : m_items) {
        if (item.tween != nullptr) item.tween->KillSilently();
    }
}

void SequenceCore::Apply(float eased, std::int64_t loop, bool callbacks) {
    // Overshooting eases are held to the timeline's ends, and 1 gives m_length exactly, without
    // float rounding. An eased 0.25 of 8 seconds is 2.
    const double position = eased >= 1.0f ? m_length : std::max(0.0, static_cast<double>(eased) * m_length);
    if (loop != m_appliedLoop) {
        // A seek into another loop: rebuild the state from the loop's start, silently.
        ResetChildren();
        m_appliedLoop = loop;
        callbacks = false;
    }
    MoveChildren(position, callbacks);
}

void SequenceCore::EndLoop(std::int64_t loop, bool last, bool callbacks) {
    const std::uint32_t serial = evalSerial;
    if (loop != m_appliedLoop) {
        ResetChildren();
        m_appliedLoop = loop;
        callbacks = false;
    }
    MoveChildren(LoopEndProgress(loop) >= 1.0f ? m_length : 0.0, callbacks);
    // The last loop leaves its children at their end state.
    if (Aborted(serial) || last) return;
    // A yoyo loop starts where this one stopped, so its children must not be rewound.
    if (loopType != LoopType::Yoyo) ResetChildren();
    m_appliedLoop = loop + 1;
}

void SequenceCore::MoveChildren(double position, bool callbacks) {
    const double from = m_lastPosition;
    if (position == from) return;
    m_lastPosition = position;
    const std::uint32_t serial = evalSerial;
    const bool forward = position > from;
    const std::size_t count = m_items.size();
    for (std::size_t n = 0; n < count; ++n) {
        Item& item = m_items[forward ? n : count - 1 - n];
        if (item.tween == nullptr) {
            // The range excludes the old position and includes the new one, so a callback at a
            // yoyo's turning point fires once. Starting from -1 lets a callback at 0 fire on the
            // first move.
            const bool crossed = forward ? from < item.start && item.start <= position
                                         : position <= item.start && item.start < from;
            if (crossed && callbacks && Fire(item.callback, serial)) return;
            continue;
        }
        TweenCore& child = *item.tween;
        if (!child.alive) continue;
        if (child.LinkDead()) {
            child.KillSilently();
            continue;
        }
        // Starting a child early would read its start values before the items ahead of it have
        // played.
        if (!child.started && position < item.start) continue;
        // For an item at 2 with span 3, position 4 moves the child to 2 and position 6 to 3.
        // Auto-kill is off so that the child can be rewound.
        child.MoveTo(std::clamp(position - item.start, 0.0, item.span), callbacks, false);
        if (Aborted(serial)) return;
    }
}

// Goes from last to first, so when several items drive the same value, the earliest one writes its
// start value last.
void SequenceCore::ResetChildren() {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->tween != nullptr && it->tween->alive && it->tween->started) it->tween->ResetToStart();
    }
    m_lastPosition = -1.0;
}

void SequenceCore::ResetToStart() {
    BusyScope busy(manager);
    RewindProgress();
    ResetChildren();
    m_appliedLoop = 0;
}

}  // namespace engine::detail
