/*
 * Checks that a touch on an on-screen button or stick drives input actions bound to the same
 * control path, with no key or gamepad event involved. The fixture builds both controls afresh for
 * each test on top of the shared input world. A test schedules touches for numbered frames, steps
 * the world and then reads the action, so a touch must be scheduled before the Step that runs its
 * frame. Control and action are linked by nothing but the path text, which is why a PlayerInput
 * filled from JSON answers to the same button.
 */
#include "InputTestWorld.h"

#include "engine/input/InputAction.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <string>
#include <vector>

namespace {

using engine::InputActionContext;
using engine::InputActionPhase;
using engine::Vec2;

// A screen canvas with a fire button (centre 700,100) and a move stick (centre 100,100).
class OnScreenControlsTest : public dorvane_test::InputTestWorld {
public:
    // The base constructor has already run, so the 800 x 600 screen and the input system exist.
    // Positions are offsets from the screen centre (400,300): 300,-200 puts the button at 700,100,
    // and its 120 x 120 rect covers x 640 to 760 and y 40 to 160.
    OnScreenControlsTest() {
        world.AddSystem<engine::UISystem>(world);
        engine::SceneObject& canvas = world.CreateObject("Hud");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        button = Control<engine::OnScreenButton>(canvas, "Fire", {300, -200}, "<Keyboard>/space");
        stick = Control<engine::OnScreenStick>(canvas, "Stick", {-300, -200}, "<Gamepad>/leftStick");
        stick->SetMovementRange(50);
    }

    template <typename T>
    T* Control(engine::SceneObject& canvas, const char* name, Vec2 position, const char* path) {
        engine::SceneObject& object = world.CreateObject(name, &canvas);
        auto* rect = object.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({120, 120});
        rect->SetAnchoredPosition(position);
        object.AddComponent<engine::Image>();
        T* control = object.AddComponent<T>();
        control->SetControlPath(path);
        return control;
    }

    engine::OnScreenButton* button = nullptr;
    engine::OnScreenStick* stick = nullptr;
};

TEST_F(OnScreenControlsTest, ButtonMovesABoundActionThroughItsPhasesLikeTheKey) {
    engine::InputAction fire("Fire");
    fire.AddBinding("<Keyboard>/space");
    fire.Enable(*input);
    std::vector<std::string> phases;
    // The callbacks write into phases by reference, so the handles are declared after it and go
    // away before it. A started callback whose context does not say Started adds a "?", which
    // makes the comparison below fail.
    auto started = fire.OnStarted.Subscribe([&](const InputActionContext& c) {
        phases.push_back(std::to_string(world.GetTime().FrameCount()) + ":started" + (c.Started() ? "" : "?"));
    });
    auto performed = fire.OnPerformed.Subscribe([&](const InputActionContext&) {
        phases.push_back(std::to_string(world.GetTime().FrameCount()) + ":performed");
    });
    auto canceled = fire.OnCanceled.Subscribe([&](const InputActionContext&) {
        phases.push_back(std::to_string(world.GetTime().FrameCount()) + ":canceled");
    });

    const auto f = NextFrame();
    script->TouchBegan(f, 1, {700, 100});
    script->TouchEnded(f + 3, 1, {700, 100});
    script->TouchBegan(f + 5, 1, {400, 300});  // a touch beside the button does nothing
    // Runs frames f to f + 6, so the touch beside the button gets its frame too and would add
    // entries if it counted.
    Step(7);
    EXPECT_EQ(phases, (std::vector<std::string>{std::to_string(f) + ":started", std::to_string(f) + ":performed",
                                                std::to_string(f + 3) + ":canceled"}));
    EXPECT_FALSE(input->GetKey(engine::Key::Space));  // the device itself was never pressed

    // Disabling the control while held lets go of it.
    script->TouchBegan(NextFrame(), 2, {700, 100});
    // Finger 1 is still down beside the button, so this press comes from finger 2.
    Step();
    EXPECT_TRUE(fire.IsPressed());
    button->SetEnabled(false);
    Step();
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_EQ(fire.Phase(), InputActionPhase::Waiting);
}

TEST_F(OnScreenControlsTest, StickWritesItsClampedOffsetIntoAValueAction) {
    engine::InputAction move("Move", engine::InputActionType::Value);
    move.AddBinding("<Gamepad>/leftStick");
    move.Enable(*input);
    auto* stickRect = stick->GetComponent<engine::RectTransform>();
    const auto f = NextFrame();
    script->Swipe(f, {100, 100}, {100, 200}, 4);  // 100 up: beyond the 50 range
    // Three frames in, the finger is still down and the offset is clamped: the value reads 1, and
    // the stick stands 50 above its rest, at y -150. After three more the swipe is over and the
    // stick is back at rest.
    Step(3);
    EXPECT_EQ(move.Phase(), InputActionPhase::Performed);
    EXPECT_NEAR(move.ReadValue<Vec2>().y, 1.0f, 1e-5f);
    EXPECT_NEAR(stickRect->AnchoredPosition().y, -200.0f + 50.0f, 1e-3f);
    Step(3);
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(stickRect->AnchoredPosition(), Vec2(-300, -200));
}

TEST_F(OnScreenControlsTest, PlayerInputEnablesItsContentActionsWithTheComponent) {
    engine::SceneObject& player = world.CreateObject("Player");
    engine::LoadContext ctx("player.scene.json", nullptr);
    const engine::Json fields = engine::Json::parse(R"({"m_Actions": {"m_Name": "Player", "m_Actions": [
        {"m_Name": "Fire", "m_Bindings": [{"m_Path": "<Keyboard>/space"}]}]}})");
    auto component = engine::TypeOf<engine::PlayerInput>().Create();
    // The fields are read while the component is still loose, so its actions are in place when it
    // joins the player. release() then passes ownership on to AddComponent.
    engine::TypeOf<engine::PlayerInput>().ReadFields(component.get(), fields, ctx);
    auto* playerInput = static_cast<engine::PlayerInput*>(player.AddComponent(
        std::unique_ptr<engine::Component>(static_cast<engine::Component*>(component.release()))));
    engine::InputAction* fire = playerInput->FindAction("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->Enabled());
    script->TouchBegan(NextFrame(), 1, {700, 100});  // the on-screen fire button
    Step();
    EXPECT_TRUE(fire->WasPressedThisFrame());
    playerInput->SetEnabled(false);
    EXPECT_FALSE(fire->Enabled());
}

}  // namespace
