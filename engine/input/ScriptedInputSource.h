#pragma once
// A scripted player's hands: key, mouse and touch events scheduled at frame numbers, posted into the
// input system at the start of those frames exactly as a device would post them. Headless runs and
// tests install one with InputSystem::AddSource. Events of a frame already past are posted at the next
// frame, in the order they were scheduled.
#include "engine/input/InputSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    // ---- keyboard ----
    ScriptedInputSource& KeyDown(std::int64_t frame, Key key);
    ScriptedInputSource& KeyUp(std::int64_t frame, Key key);
    // Down at `frame`, up `holdFrames` later.
    ScriptedInputSource& KeyPress(std::int64_t frame, Key key, std::int64_t holdFrames = 1);

    // ---- mouse ----
    ScriptedInputSource& MouseMove(std::int64_t frame, Vec2 position);
    ScriptedInputSource& MouseButton(std::int64_t frame, engine::MouseButton button, bool down);
    ScriptedInputSource& Click(std::int64_t frame, Vec2 position, std::int64_t holdFrames = 1);
    ScriptedInputSource& Scroll(std::int64_t frame, Vec2 delta);

    // ---- touch ----
    ScriptedInputSource& TouchBegan(std::int64_t frame, int finger, Vec2 position);
    ScriptedInputSource& TouchMoved(std::int64_t frame, int finger, Vec2 position);
    ScriptedInputSource& TouchEnded(std::int64_t frame, int finger, Vec2 position);
    ScriptedInputSource& TouchCanceled(std::int64_t frame, int finger, Vec2 position);
    // Began at `frame`, ended `holdFrames` later at the same place.
    ScriptedInputSource& Tap(std::int64_t frame, Vec2 position, int finger = 0, std::int64_t holdFrames = 1);
    // Began at `frame` at `from`, moved evenly each frame, ended at `to` after `frames` frames.
    ScriptedInputSource& Swipe(std::int64_t frame, Vec2 from, Vec2 to, std::int64_t frames, int finger = 0);

    // ---- screen ----
    ScriptedInputSource& Screen(std::int64_t frame, int width, int height, float dpi = 0.0f);

    void Feed(std::int64_t frame, InputSystem& input) override;
    bool Finished() const { return m_next >= m_events.size(); }
    std::int64_t LastFrame() const;

private:
    struct Scheduled {
        std::int64_t frame;
        std::uint64_t sequence;
        enum class Kind { Key, MouseMove, MouseButton, Scroll, Touch, Screen } kind;
        int code = 0;
        bool down = false;
        Vec2 position{0.0f};
        TouchPhase phase = TouchPhase::Began;
        float dpi = 0.0f;
    };
    ScriptedInputSource& Add(Scheduled event);
    ScriptedInputSource& AddTouch(std::int64_t frame, int finger, Vec2 position, TouchPhase phase);

    std::vector<Scheduled> m_events;  // sorted by frame, then by scheduling order
    std::size_t m_next = 0;
    std::uint64_t m_sequence = 0;
};

}  // namespace engine
