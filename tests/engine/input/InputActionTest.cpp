/*
 * Checks input actions from scripted device events to their callbacks. A test schedules key or
 * mouse events for coming frames, Step runs those frames, and PhaseLog records which callback came
 * in which frame and with what value. Button, value and pass-through actions turn the same kind of
 * input into different sequences of started, performed and canceled. The last test loads whole
 * maps from JSON and checks that a bad one is refused with a message that names the place.
 */
#include "InputTestWorld.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"

#include <string>
#include <vector>

namespace {

using engine::InputAction;
using engine::InputActionContext;
using engine::InputActionPhase;
using engine::InputActionType;
using engine::Key;
using engine::Vec2;

// Writes "<frame>:<phase>" for each callback of an action.
class PhaseLog {
public:
    // The callbacks hold this object's address, so it must stay where it was built. In the tests
    // it is declared after its action and is therefore destroyed before it.
    PhaseLog(InputAction& action, engine::World& world) : m_world(world) {
        m_subs.push_back(action.OnStarted.Subscribe([this](const InputActionContext& c) { Note("started", c); }));
        m_subs.push_back(action.OnPerformed.Subscribe([this](const InputActionContext& c) { Note("performed", c); }));
        m_subs.push_back(action.OnCanceled.Subscribe([this](const InputActionContext& c) { Note("canceled", c); }));
    }
    std::vector<std::string> entries;
    std::vector<Vec2> values;

private:
    // Adds to both lists at once, so an entry and the value with the same index belong to the same
    // callback.
    void Note(const char* phase, const InputActionContext& c) {
        entries.push_back(std::to_string(m_world.GetTime().FrameCount()) + ":" + phase);
        values.push_back(c.ReadValue<Vec2>());
    }
    engine::World& m_world;
    std::vector<engine::Subscription> m_subs;
};

class InputActionTest : public dorvane_test::InputTestWorld {};

TEST_F(InputActionTest, ScriptedKeyDrivesAButtonActionThroughItsPhases) {
    InputAction fire("Fire");
    fire.AddBinding("<Keyboard>/space").AddBinding("<Mouse>/leftButton");
    fire.Enable(*input);
    PhaseLog log(fire, world);
    // Arguments are the frame, the key and how many frames it is held: down in frame 3, up in
    // frame 5.
    script->KeyPress(3, Key::Space, 2);
    script->KeyPress(7, Key::Space, 0);  // down and up between two frames still fires once
    std::vector<bool> pressedFrames;
    for (int i = 0; i < 8; ++i) {
        Step();
        pressedFrames.push_back(fire.WasPressedThisFrame());
    }
    EXPECT_EQ(log.entries, (std::vector<std::string>{"3:started", "3:performed", "5:canceled", "7:started",
                                                     "7:performed", "7:canceled"}));
    // The first element is frame 1, so the two true values at index 2 and 6 are frames 3 and 7.
    // Holding the key in frame 4 does not count as a new press.
    EXPECT_EQ(pressedFrames, (std::vector<bool>{false, false, true, false, false, false, true, false}));
    EXPECT_EQ(fire.Phase(), InputActionPhase::Waiting);

    fire.Disable();
    // The key is pressed again with the action disabled; the log must stay at its six entries.
    script->KeyPress(NextFrame(), Key::Space, 1);
    Step(2);
    EXPECT_EQ(log.entries.size(), 6u);
    EXPECT_EQ(fire.Phase(), InputActionPhase::Disabled);
}

TEST_F(InputActionTest, CompositeValueActionStartsPerformsOnChangesAndCancels) {
    InputAction move("Move", InputActionType::Value);
    move.Add2DVectorComposite("<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d");
    move.Enable(*input);
    PhaseLog log(move, world);
    const auto f = NextFrame();
    script->KeyDown(f, Key::W);
    script->KeyDown(f + 1, Key::D);
    // Letting go of W while D is held changes the value but does not make it zero, so the action
    // performs again; only the release of D cancels it.
    script->KeyUp(f + 2, Key::W);
    script->KeyUp(f + 3, Key::D);
    Step(4);
    EXPECT_EQ(log.entries.size(), 5u);  // started, performed, performed (W+D), performed (D), canceled
    ASSERT_EQ(log.values.size(), 5u);
    EXPECT_EQ(log.values[0], Vec2(0, 1));
    // Up and right together give (1, 1), scaled to length 1: 1 / sqrt(2) = 0.7071 on each axis.
    EXPECT_NEAR(log.values[2].x, 0.70710678f, 1e-5f);  // diagonals are normalised
    EXPECT_EQ(log.values[3], Vec2(1, 0));
    EXPECT_EQ(log.entries.back(), std::to_string(f + 3) + ":canceled");
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));
}

TEST_F(InputActionTest, PassThroughLookFollowsMouseDeltaAndTouchDelta) {
    InputAction look("Look", InputActionType::PassThrough);
    // The second argument scales the value: a delta of (10, 0) is read as (5, 0).
    look.AddBinding("<Mouse>/delta", 0.5f);
    look.AddBinding("<Touchscreen>/primaryTouch/delta");
    look.Enable(*input);
    PhaseLog log(look, world);
    const auto f = NextFrame();
    script->MouseMove(f, {10, 0});  // the first move is from the origin
    // The script gives positions, not distances: from (10, 0) to (30, 10) is a delta of (20, 10),
    // halved to (10, 5). The third frame has no event, so its delta is zero.
    script->MouseMove(f + 1, {30, 10});
    Step(3);
    EXPECT_EQ(log.values, (std::vector<Vec2>{{5, 0}, {10, 5}, {0, 0}}));  // back to zero performs too
}

TEST_F(InputActionTest, MapsLoadFromJsonAndBadBindingsNameTheirPlace) {
    // Jump has no m_Type and must load all the same, so that member is optional.
    const engine::Json good = engine::Json::parse(R"({"m_Name": "Player", "m_Actions": [
        {"m_Name": "Fire", "m_Type": "Button", "m_Bindings": [{"m_Path": "<Keyboard>/f"}]},
        {"m_Name": "Move", "m_Type": "Value", "m_Bindings": [{"m_Path": "2DVector", "m_Up": "<Keyboard>/upArrow",
          "m_Down": "<Keyboard>/downArrow", "m_Left": "<Keyboard>/leftArrow", "m_Right": "<Keyboard>/rightArrow"}]},
        {"m_Name": "Jump", "m_Bindings": [{"m_Path": "<Gamepad>/buttonSouth"}]}]})");
    auto map = engine::InputActionMap::FromJson(good, "player.input.json");
    ASSERT_NE(map->FindAction("Move"), nullptr);
    EXPECT_EQ(map->FindAction("Move")->Type(), InputActionType::Value);
    // Enabling the map enables its actions, which is why Move reacts without a call of its own;
    // disabling works the same way.
    map->Enable(*input);
    script->KeyDown(NextFrame(), Key::LeftArrow);
    Step();
    EXPECT_EQ(map->FindAction("Move")->ReadValue<Vec2>(), Vec2(-1, 0));
    map->Disable();
    EXPECT_EQ(map->FindAction("Move")->Phase(), InputActionPhase::Disabled);

    struct Bad {
        const char* json;
        const char* mentions;
    };
    // The rows hold a misspelt key name, an unknown action type, a repeated action name and a
    // misspelt member. The second string must appear somewhere in the error message; in the first
    // row it gives the file, then map and action, then the binding's index.
    const Bad bad[] = {
        {R"({"m_Name": "P", "m_Actions": [{"m_Name": "Fire", "m_Bindings": [{"m_Path": "<Keyboard>/spcae"}]}]})",
         "player.input.json: P/Fire.m_Bindings[0].m_Path"},
        {R"({"m_Name": "P", "m_Actions": [{"m_Name": "Fire", "m_Type": "Trigger"}]})", "m_Type"},
        {R"({"m_Name": "P", "m_Actions": [{"m_Name": "A"}, {"m_Name": "A"}]})", "a second action named \"A\""},
        {R"({"m_Name": "P", "m_Actoins": []})", "m_Actoins"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            engine::InputActionMap::FromJson(engine::Json::parse(b.json), "player.input.json");
            // Reached only if the load did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
