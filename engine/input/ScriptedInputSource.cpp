/*
 * Plays a prepared list of input events into the input system, frame by frame. The builder methods
 * turn keys, clicks, taps and swipes into scheduled entries, and Add keeps the unplayed part of
 * the list sorted by frame. Feed then walks a cursor, m_next, through the list and hands each due
 * entry to the matching InputSystem call. Builders return the source itself, so a script can be
 * written as one chain.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

// The sequence number breaks ties, so events of one frame play in the order they were added. With
// frames 3, 5, 5 waiting, a new 5 goes last and a new 4 goes after the 3. The search starts at
// m_next, so played entries never move, and an event for a past frame lands among the waiting ones
// and plays at the next Feed.
ScriptedInputSource& ScriptedInputSource::Add(Scheduled event) {
    event.sequence = m_sequence++;
    auto at = std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), event,
                               [](const Scheduled& a, const Scheduled& b) {
                                   return a.frame != b.frame ? a.frame < b.frame : a.sequence < b.sequence;
                               });
    m_events.insert(at, event);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::KeyDown(std::int64_t frame, Key key) {
    return Add({frame, 0, Scheduled::Kind::Key, static_cast<int>(key), true});
}
ScriptedInputSource& ScriptedInputSource::KeyUp(std::int64_t frame, Key key) {
    return Add({frame, 0, Scheduled::Kind::Key, static_cast<int>(key), false});
}
ScriptedInputSource& ScriptedInputSource::KeyPress(std::int64_t frame, Key key, std::int64_t holdFrames) {
    KeyDown(frame, key);
    // A hold of 0 puts press and release in the same frame; the press still comes first because it
    // was added first.
    return KeyUp(frame + std::max<std::int64_t>(holdFrames, 0), key);
}

ScriptedInputSource& ScriptedInputSource::MouseMove(std::int64_t frame, Vec2 position) {
    Scheduled e{frame, 0, Scheduled::Kind::MouseMove};
    e.position = position;
    return Add(e);
}
ScriptedInputSource& ScriptedInputSource::MouseButton(std::int64_t frame, engine::MouseButton button, bool down) {
    return Add({frame, 0, Scheduled::Kind::MouseButton, static_cast<int>(button), down});
}
ScriptedInputSource& ScriptedInputSource::Click(std::int64_t frame, Vec2 position, std::int64_t holdFrames) {
    MouseMove(frame, position);
    MouseButton(frame, engine::MouseButton::Left, true);
    return MouseButton(frame + std::max<std::int64_t>(holdFrames, 0), engine::MouseButton::Left, false);
}
ScriptedInputSource& ScriptedInputSource::Scroll(std::int64_t frame, Vec2 delta) {
    Scheduled e{frame, 0, Scheduled::Kind::Scroll};
    // A scroll has no position, so the field carries the delta, and Feed reads it back from there.
    e.position = delta;
    return Add(e);
}

ScriptedInputSource& ScriptedInputSource::AddTouch(std::int64_t frame, int finger, Vec2 position, TouchPhase phase) {
    // The finger number travels in the code field.
    Scheduled e{frame, 0, Scheduled::Kind::Touch, finger};
    e.position = position;
    e.phase = phase;
    return Add(e);
}
ScriptedInputSource& ScriptedInputSource::TouchBegan(std::int64_t frame, int finger, Vec2 position) {
    return AddTouch(frame, finger, position, TouchPhase::Began);
}
ScriptedInputSource& ScriptedInputSource::TouchMoved(std::int64_t frame, int finger, Vec2 position) {
    return AddTouch(frame, finger, position, TouchPhase::Moved);
}
ScriptedInputSource& ScriptedInputSource::TouchEnded(std::int64_t frame, int finger, Vec2 position) {
    return AddTouch(frame, finger, position, TouchPhase::Ended);
}
ScriptedInputSource& ScriptedInputSource::TouchCanceled(std::int64_t frame, int finger, Vec2 position) {
    return AddTouch(frame, finger, position, TouchPhase::Canceled);
}
ScriptedInputSource& ScriptedInputSource::Tap(std::int64_t frame, Vec2 position, int finger, std::int64_t holdFrames) {
    TouchBegan(frame, finger, position);
    // Unlike a click, a tap lasts at least one frame, so the touch never ends in the frame it
    // began.
    return TouchEnded(frame + std::max<std::int64_t>(holdFrames, 1), finger, position);
}
ScriptedInputSource& ScriptedInputSource::Swipe(std::int64_t frame, Vec2 from, Vec2 to, std::int64_t frames, int finger) {
    // At least one frame, which also keeps the division in the loop away from zero.
    frames = std::max<std::int64_t>(frames, 1);
    TouchBegan(frame, finger, from);
    // A swipe from x = 0 to x = 100 at frame 10 over 4 frames begins at 10, moves to 25, 50 and 75
    // on frames 11 to 13, reaches 100 on frame 14 and ends on 15. With frames = 1 the loop does
    // not run.
    for (std::int64_t i = 1; i < frames; ++i)
        TouchMoved(frame + i, finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    // The last move uses the target itself, so rounding in the interpolation cannot leave the
    // finger short of it.
    TouchMoved(frame + frames, finger, to);
    return TouchEnded(frame + frames + 1, finger, to);
}

ScriptedInputSource& ScriptedInputSource::Screen(std::int64_t frame, int width, int height, float dpi) {
    Scheduled e{frame, 0, Scheduled::Kind::Screen, width};
    e.position = Vec2(static_cast<float>(width), static_cast<float>(height));
    e.dpi = dpi;
    return Add(e);
}

// Played entries stay in the list, so this still answers after playback; -1 means nothing was
// added.
std::int64_t ScriptedInputSource::LastFrame() const { return m_events.empty() ? -1 : m_events.back().frame; }

void ScriptedInputSource::Feed(std::int64_t frame, InputSystem& input) {
    // Comparing with <= also delivers events whose frame was skipped, instead of blocking the ones
    // behind them.
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const Scheduled& e = m_events[m_next++];
        switch (e.kind) {
            case Scheduled::Kind::Key: input.PostKey(static_cast<Key>(e.code), e.down); break;
            case Scheduled::Kind::MouseMove: input.PostMouseMoveTo(e.position); break;
            case Scheduled::Kind::MouseButton: input.PostMouseButton(static_cast<engine::MouseButton>(e.code), e.down); break;
            case Scheduled::Kind::Scroll: input.PostScroll(e.position); break;
            case Scheduled::Kind::Touch: input.PostTouch(e.code, e.phase, e.position); break;
            case Scheduled::Kind::Screen:
                input.SetScreen(static_cast<int>(e.position.x), static_cast<int>(e.position.y), e.dpi);
                break;
        }
    }
}

}  // namespace engine
