/*
 * Feeds touches and keys into a simulated 800 by 600 screen and checks the swipe and tap
 * listeners, then the helpers for touches over UI, counted labels and display size. Posted input
 * takes effect only in the next frame, so each step posts first and then runs the world. Finger
 * and Drag work in inches from pixel (100, 100), while tapAt and the UI tests use pixels directly.
 * Swipes from the shared listener collect in swipes, which a test clears when it needs a fresh
 * start.
 */
#include "framework/HelperPlatform.h"
#include "framework/HelperTextAnimation.h"
#include "framework/HelperUi.h"
#include "framework/SwipeEventListeners.h"
#include "framework/TapEventListeners.h"

#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using KorvaKit::Utilities::SwipeEventListeners;
using KorvaKit::Utilities::TapEventListeners;
using Direction = SwipeEventListeners::Direction;

constexpr float kDpi = 100.0f;  // one inch is 100 pixels

class GestureTest : public ::testing::Test {
protected:
    // UI and input are given the same screen size, so that touch positions and element rectangles
    // share one pixel space.
    GestureTest() {
        world.CreateScene("Menu");
        ui = &world.AddSystem<engine::UISystem>(world);
        ui->SetScreenSize({800.0f, 600.0f});
        input = &world.AddSystem<engine::InputSystem>(world);
        input->SetScreen(800, 600, kDpi);
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
    }
    void Frame(double dt = 1.0 / 60.0) { world.Frame(dt); }
    // A finger event applied in the next frame, which then runs.
    void Finger(TouchPhase phase, Vec2 inches, double dt = 1.0 / 60.0) {
        input->PostTouch(1, phase, Vec2(100, 100) + inches * kDpi);
        Frame(dt);
    }
    // The path needs at least one point. The finger lifts where it last was, and one more frame of
    // normal length runs after that, whatever dt is.
    void Drag(std::initializer_list<Vec2> path, double dt = 1.0 / 60.0) {
        auto it = path.begin();
        Finger(TouchPhase::Began, *it, dt);
        for (++it; it != path.end(); ++it) Finger(TouchPhase::Moved, *it, dt);
        Finger(TouchPhase::Ended, *(path.end() - 1), dt);
        Frame();
    }
    SwipeEventListeners& Swiper(bool fingerUp) {
        auto* s = world.CreateObject("MissionCard").AddComponent<SwipeEventListeners>();
        s->m_FingerUpRequired = fingerUp;
        // 0.2 inches are 20 pixels at this density.
        s->m_DistanceMin = 0.2f;
        s->SwipeEvent.AddListener([this](Vec2, Direction d) { swipes.push_back(d); });
        return *s;
    }
    // With both anchors in the parent's corner, the position counts pixels from there to the
    // element's pivot. It is the centre only while the pivot is in the middle.
    engine::RectTransform& Element(const std::string& name, Vec2 center, Vec2 size, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = o.AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
        return *rect;
    }

    engine::World world;
    engine::UISystem* ui = nullptr;
    engine::InputSystem* input = nullptr;
    engine::SceneObject* canvasObject = nullptr;
    std::vector<Direction> swipes;
};

// The minimum is 0.2, so the sideways limit is 0.4: an end at (1.0, 0.3) swipes right, one at
// (1.0, 0.5) does not. Each case is a full drag on the same listener, so nothing may carry over
// from one to the next.
TEST_F(GestureTest, ASwipeMustTravelFarAndStayStraight) {
    struct Case {
        Vec2 end;  // inches from the start
        std::vector<Direction> expected;
    };
    const Case cases[] = {
        {{1.0f, 0.3f}, {Direction::Right}},
        {{-1.0f, -0.3f}, {Direction::Left}},
        {{1.0f, 0.5f}, {}},   // strays sideways by twice the minimum or more
        {{1.0f, -0.5f}, {}},
        {{0.2f, 0.7f}, {Direction::Up}},
        {{0.6f, 0.6f}, {}},   // exactly as wide as tall
        {{0.15f, 0.0f}, {}},  // too short
    };
    Swiper(true);
    for (const Case& c : cases) {
        swipes.clear();
        Drag({{0, 0}, c.end});
        EXPECT_EQ(swipes, c.expected) << c.end.x << "," << c.end.y;
    }
}

// Without waiting for the finger to lift, each move of 0.25 passes the minimum of 0.2 and the
// distance is measured afresh from there. Four moves give four swipes, and the lift adds none.
TEST_F(GestureTest, ALongDragSwipesEachTimeItTravelsTheMinimumAgain) {
    Swiper(false);
    Drag({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1.0f, 0}});
    EXPECT_EQ(swipes, std::vector<Direction>(4, Direction::Right));
}

TEST_F(GestureTest, SlowSwipesTimeOutAndKeysEmulateSwipesAtTheLastStart) {
    SwipeEventListeners& s = Swiper(true);
    s.m_UseTimeout = true;
    s.m_Timeout = 0.2f;
    // Frames of 0.15 s put the third event 0.3 s after the first, past the 0.2 s limit, although
    // the finger travels a full inch.
    Drag({{0, 0}, {0.5f, 0}, {1.0f, 0}}, 0.15);
    EXPECT_TRUE(swipes.empty());

    Vec2 at;
    s.SwipeEvent.AddListener([&at](Vec2 start, Direction) { at = start; });
    input->PostKey(engine::Key::UpArrow, true);
    Frame();
    input->PostKey(engine::Key::UpArrow, false);
    input->PostKey(engine::Key::A, true);
    Frame();
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Up, Direction::Left}));
    // The key swipes have no finger of their own, so they report where the timed-out drag began.
    EXPECT_EQ(at, Vec2(100, 100));
}

// Moves of 0.1 inches are too short to swipe but still count as touches. The last position, 100 +
// 0.1 * 100 = 110, stays readable after the finger has lifted.
TEST_F(GestureTest, TouchSequenceStartsOnceAndEndsWithTheLastFinger) {
    SwipeEventListeners& s = Swiper(true);
    int started = 0, ended = 0;
    s.TouchStartedEvent.AddListener([&started](Vec2) { ++started; });
    s.TouchEndedEvent.AddListener([&ended](Vec2) { ++ended; });
    Drag({{0, 0}, {0.1f, 0}});
    Drag({{0, 0}, {0.1f, 0}});
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(s.CurrentTouchPos(), Vec2(110, 100));
}

TEST_F(GestureTest, TapsAreShortStillAndInsideTheirRegion) {
    engine::RectTransform& region = Element("TapArea", {300, 300}, {200, 100});
    region.SetPivot({1, 0});  // the region's position is its bottom-right corner
    auto* tap = world.CreateObject("Tapper").AddComponent<TapEventListeners>();
    tap->m_Timeout = 0.3f;
    tap->m_DistanceLimit = 0.1f;
    tap->m_TouchRegionRect.Reset(&region);
    int taps = 0;
    tap->TapEvent.AddListener([&taps](Vec2) { ++taps; });
    Frame();
    // With the pivot at the bottom right, the area spans x from 300 - 200 = 100 to 300 and y from
    // 300 to 400.
    EXPECT_EQ(tap->RegionOnScreen(), engine::UiRect(100, 300, 200, 100));

    // The finger is down for one normal frame plus hold, so a hold of 0.05 makes about 0.067 s,
    // well under the 0.3 s limit.
    auto tapAt = [this](Vec2 pixels, Vec2 move, double hold) {
        input->PostTouch(1, TouchPhase::Began, pixels);
        Frame();
        Frame(hold);
        input->PostTouch(1, TouchPhase::Ended, pixels + move);
        Frame();
        Frame();
    };
    tapAt({200, 350}, {0, 0}, 0.05);
    EXPECT_EQ(taps, 1);
    tapAt({200, 350}, {0, 0}, 0.4);  // held too long
    // 10 pixels are 0.1 inches, exactly the limit, which already counts as too far.
    tapAt({200, 350}, {10, 0}, 0.05);  // travelled the limit
    tapAt({50, 350}, {0, 0}, 0.05);  // outside the region
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, TouchOverUiTestsNeedAFingerAndSeeWhatIsUnderIt) {
    namespace Helper = KorvaKit::Utilities::Helper;
    engine::RectTransform& panel = Element("Panel", {400, 300}, {400, 300});
    panel.GetObject().AddComponent<engine::Image>();
    engine::RectTransform& play = Element("Play", {0, 0}, {100, 50}, &panel.GetObject());
    // Anchored to the panel's middle, so its position of (0, 0) puts it at the panel's centre,
    // (400, 300).
    play.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    play.GetObject().AddComponent<engine::Image>();
    auto* button = play.GetObject().AddComponent<engine::Button>();
    Frame();

    const Vec2 overPlay(400, 300), overPanel(250, 200), outside(20, 20);
    // No finger is down yet, so even a point right over the button finds nothing.
    EXPECT_FALSE(Helper::IsTouchingUIElement(panel.GetObject(), overPlay));
    EXPECT_FALSE(Helper::IsTouchingUIElement(overPlay));
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(overPlay), nullptr);

    // The finger lands away from the panel on purpose: the queries need some touch, but look at
    // the position they are given.
    input->PostTouch(1, TouchPhase::Began, outside);
    Frame();
    EXPECT_TRUE(Helper::IsTouchingUIElement(panel.GetObject(), overPlay));  // the child counts
    EXPECT_FALSE(Helper::IsTouchingUIElement(play.GetObject(), overPanel));
    EXPECT_FALSE(Helper::IsTouchingUIElement(outside));
    // The second argument is left out of the search together with its children. Without Play the
    // bare part of the panel still counts; without the panel nothing remains, since Play is its
    // child.
    EXPECT_TRUE(Helper::IsTouchingUIElement(overPanel, &play.GetObject()));
    EXPECT_FALSE(Helper::IsTouchingUIElement(overPlay, &panel.GetObject()));
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(overPlay), button);
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(overPanel), nullptr);
}

// Each label gets more frames than its count needs, so the end text is checked after the animation
// is over.
TEST_F(GestureTest, CountedLabelsEndOnTheirTargetAndDieWithTheLabel) {
    namespace Helper = KorvaKit::Utilities::Helper;
    auto* cash = Element("Cash", {100, 100}, {100, 30}).GetObject().AddComponent<engine::Text>();
    bool done = false;
    Helper::AnimateNumberForText(*cash, 0, 1250, 0.5f, true, "$", " cash", [&done] { done = true; });
    Frame(0.25);
    EXPECT_FALSE(done);
    for (int i = 0; i < 3; ++i) Frame(0.25);
    EXPECT_TRUE(done);
    EXPECT_EQ(cash->GetText(), "$1.2K cash");

    auto* stars = Element("Stars", {100, 200}, {100, 30}).GetObject().AddComponent<engine::Text>();
    Helper::AnimateNumberForTextRoundUp(*stars, 0, 1999999, 0.2f);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    // Digits are cut, not rounded: rounding 1999999 would have shown 2.0M.
    EXPECT_EQ(stars->GetText(), "1.9M");

    auto* doomed = Element("Doomed", {100, 300}, {100, 30}).GetObject().AddComponent<engine::Text>();
    // The tween would run for 1 s and only 0.3 s pass, so it can be inactive at the end only
    // because its label was destroyed.
    engine::Tween t = Helper::AnimateNumberForText(*doomed, 0, 100, 1.0f);
    Frame(0.1);
    world.Destroy(doomed->GetObject());
    Frame(0.1);
    Frame(0.1);
    EXPECT_FALSE(t.IsActive());

    auto* score = Element("Score", {100, 400}, {100, 30}).GetObject().AddComponent<engine::Text>();
    bool counted = false;
    // This count runs as a routine on the label itself. Halfway through its 0.5 s it shows 10 +
    // (20 - 10) / 2 = 15.
    score->StartRoutine(Helper::AnimateNumberForTextCorutine(*score, 10, 20, 0.5f, "x", [&counted] { counted = true; }));
    Frame(0.25);
    EXPECT_EQ(score->GetText(), "x15");
    for (int i = 0; i < 3; ++i) Frame(0.25);
    EXPECT_EQ(score->GetText(), "x20");
    EXPECT_TRUE(counted);
}

TEST_F(GestureTest, DisplayTestsReadTheScreenInInches) {
    namespace Helper = KorvaKit::Utilities::Helper;
    // Pixels alone do not decide: 1080 by 2340 at 400 dpi is 2.7 by 5.85 inches, while 2560 by
    // 1600 at 240 dpi is about 10.7 by 6.7.
    input->SetScreen(1080, 2340, 400.0f);  // a tall phone
    EXPECT_TRUE(Helper::IsNarrowDisplay());
    EXPECT_FALSE(Helper::IsShortDisplay());
    EXPECT_FALSE(Helper::IsBigTablet());
    input->SetScreen(2560, 1600, 240.0f);  // a big tablet in landscape
    EXPECT_FALSE(Helper::IsNarrowDisplay());
    EXPECT_FALSE(Helper::IsShortDisplay());
    EXPECT_TRUE(Helper::IsBigTablet());
    EXPECT_FALSE(Helper::IsIphoneX());

    auto services = engine::device::MakeRecordingServices();
    engine::device::SetCurrent(&services.services);
    services.deviceInfo->properties.operatingSystem = "Android OS 11 / API-30";
    EXPECT_EQ(Helper::GetAndroidSDKLevel(), 30);
    // This text has numbers but no API level, and the helper has to throw instead of picking one
    // of them.
    services.deviceInfo->properties.operatingSystem = "Linux 6.1.0 / x86_64";
    EXPECT_THROW(Helper::GetAndroidSDKLevel(), std::runtime_error);
    // services is a local, so the global pointer to it has to be cleared before the test returns.
    engine::device::SetCurrent(nullptr);
}

}  // namespace
