/*
 * Checks how the input system turns mouse, finger and SDL events into touches with phases, ids and
 * tap counts. Most input is scripted for a frame number and appears when Step runs that frame; the
 * SDL test feeds events straight into the input system and then steps once to see them.
 */
#include "InputTestWorld.h"

#include "engine/input/SdlInputEvents.h"

#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;

class TouchTest : public dorvane_test::InputTestWorld {
protected:
    // The phase of touch 0 in each of the next `frames` frames (-1: no touch).
    std::vector<int> Phases(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(input->TouchCount() == 0 ? -1 : static_cast<int>(input->GetTouch(0).phase));
        }
        return out;
    }
};

// Plain ints, so that phases can share a vector with the -1 that stands for no touch.
constexpr int kBegan = static_cast<int>(TouchPhase::Began);
constexpr int kMoved = static_cast<int>(TouchPhase::Moved);
constexpr int kStill = static_cast<int>(TouchPhase::Stationary);
constexpr int kEnded = static_cast<int>(TouchPhase::Ended);

TEST_F(TouchTest, MouseStandsInAsTouchZeroWithPhases) {
    const auto f = NextFrame();
    script->MouseMove(f, {100, 100});
    script->MouseButton(f + 1, engine::MouseButton::Left, true);
    script->MouseMove(f + 3, {130, 100});
    script->MouseButton(f + 4, engine::MouseButton::Left, false);
    // Frame f only moves the mouse, which is no touch. The press comes at f + 1, nothing happens
    // at f + 2, the drag is at f + 3 and the release at f + 4.
    EXPECT_EQ(Phases(6), (std::vector<int>{-1, kBegan, kStill, kMoved, kEnded, -1}));

    // Pressed and released between two frames: the touch still begins, then ends a frame later.
    script->Click(NextFrame(), {50, 50}, 0);
    EXPECT_EQ(Phases(3), (std::vector<int>{kBegan, kEnded, -1}));
}

TEST_F(TouchTest, RealTouchesHideTheMouseAndTakeTheLowestFreeId) {
    const auto f = NextFrame();
    script->MouseButton(f, engine::MouseButton::Left, true);
    script->TouchBegan(f, 70, {10, 10});
    script->TouchBegan(f, 71, {20, 20});
    script->TouchEnded(f + 1, 70, {12, 10});
    script->TouchBegan(f + 2, 72, {30, 30});
    Step();
    ASSERT_EQ(input->TouchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).fingerId, 0);
    EXPECT_EQ(input->GetTouch(1).fingerId, 1);
    Step();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(2, 0));
    Step();
    ASSERT_EQ(input->TouchCount(), 2);
    // The index is not the finger id: finger 71 has moved up to index 0 with its id 1, while the
    // newcomer sits at index 1 with the freed id 0.
    EXPECT_EQ(input->GetTouch(1).fingerId, 0);  // the freed id comes back
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(TouchTest, QuickTapsCountUpAndDpiHasAFallback) {
    script->Tap(NextFrame(), {200, 200});
    script->Tap(NextFrame() + 3, {202, 201});
    // The fourth frame is the one in which the second tap begins, a few pixels from the first.
    Step(4);
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).tapCount, 2);
    EXPECT_FLOAT_EQ(input->Dpi(), engine::InputSystem::kFallbackDpi);
    input->SetScreen(1080, 1920, 440.0f);
    EXPECT_FLOAT_EQ(input->Dpi(), 440.0f);
}

TEST_F(TouchTest, SdlEventsArriveFlippedToABottomLeftOrigin) {
    engine::FeedSdlEvent(*input, engine::SdlKeyboardEvent{44, true, false});  // SDL_SCANCODE_SPACE
    engine::FeedSdlEvent(*input, engine::SdlMouseMotionEvent{100, 50, 4, 2, false});
    engine::FeedSdlEvent(*input, engine::SdlTouchFingerEvent{engine::SdlTouchFingerEvent::Type::Down, 9, 0.25f, 0.25f});
    Step();
    EXPECT_TRUE(input->GetKeyDown(engine::Key::Space));
    // Heights are measured from the other edge of the 600 high screen: 600 - 50 = 550, and a
    // motion of 2 down becomes -2. The finger's fractions scale first: 0.25 * 800 = 200 and 600 -
    // 0.25 * 600 = 450.
    EXPECT_EQ(input->MousePosition(), Vec2(100, 550));
    EXPECT_EQ(input->MouseDelta(), Vec2(4, -2));
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, Vec2(200, 450));
    // No key-up event is fed; losing the focus alone releases the held key.
    engine::FeedSdlEvent(*input, engine::SdlFocusEvent{false});
    Step();
    EXPECT_TRUE(input->GetKeyUp(engine::Key::Space));
}

}  // namespace
