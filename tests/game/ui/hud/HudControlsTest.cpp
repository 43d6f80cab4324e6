// The touch controls on the kit's rig: the on-screen button's protocol as the player's input action reads
// it, the shoot button while scoped and across a reload, the scope close button, and the weapon switch.
#include "HudRigFixture.h"

#include "engine/device/RecordingAnalytics.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "game/flow/Room.h"
#include "game/player/PlayerInputListener.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/hud/OnScreenButton.h"
#include "game/ui/hud/TouchControls.h"
#include "game/ui/hud/WeaponSwitchUI.h"

namespace hud_test {
namespace {

using Dorvane::UI::OnScreenButton;

// Buttons and panels are built in code on the rig's canvas, except in the last test, which
// instantiates the PlayerHUD asset. Input enters as direct pointer calls and button presses, whose
// control value or effect can be read at once, or as keys and touches, which need steps before
// they count. Results are read from the shared FireButton control, from the recorded action phases
// and from what a widget shows. Steps of a set length carry the fades, slides and delays forward,
// so the order of press, step and check is part of each test.
class HudControls : public HudRig {
protected:
    // Makes a button of type T with the group and image it is drawn and faded through. Each one
    // gets the same control path, the one Fire() reads, so a test that makes several must switch
    // the old one off before it uses the next.
    template <typename T>
    T& Button(engine::SceneObject& canvas, const std::string& name, engine::Vec2 at) {
        engine::SceneObject& object = Widget(name, canvas, at, {120, 120});
        object.AddComponent<engine::CanvasGroup>();
        object.AddComponent<engine::Image>();
        T* button = object.AddComponent<T>();
        button->SetControlPath("FireButton");
        return *button;
    }
    // Phases are kept in order of arrival and compared as a whole list, so an extra or misplaced
    // event fails as surely as a missing one. The subscriptions are declared after the list and so
    // are destroyed before it.
    std::vector<std::string> phases;
    std::vector<engine::Subscription> watching;
    void Watch(engine::InputAction& action) {
        watching.push_back(action.OnStarted.Subscribe([this](const engine::InputActionContext&) { phases.push_back("started"); }));
        watching.push_back(action.OnPerformed.Subscribe([this](const engine::InputActionContext&) { phases.push_back("performed"); }));
        watching.push_back(action.OnCanceled.Subscribe([this](const engine::InputActionContext&) { phases.push_back("canceled"); }));
    }
};

TEST_F(HudControls, TheOnScreenButtonFeedsThePlayersFireActionAsATable) {
    // No player has been spawned in this test, so the canvas goes at the root.
    engine::SceneObject& canvas = HudCanvas(false);
    engine::InputAction fire("Fire");
    // The binding names the same path that Button() gives its components; this is the only link
    // between the button and the action.
    fire.AddBinding("FireButton");
    fire.Enable();
    Watch(fire);
    struct Step {
        const char* what;
        // The control's value right after the event, before the next step.
        float value;
        // The running count of the button's own Performed event since the case began, not the
        // count for this step alone. With ButtonUp the press sends 0.1 and leaves it at 0, and the
        // release sends 0 and makes it 1.
        int performed;
    };
    const struct {
        OnScreenButton::PerformOn mode;
        // Only adds the checks after the steps; the switching off itself is the "off" step. The
        // "up" that follows must not add a second perform, so the count stays at 1.
        bool switchOffWhileHeld;
        std::vector<Step> steps;
        std::vector<std::string> phases;
    } cases[] = {
        {OnScreenButton::PerformOn::ButtonDown, false, {{"down", 1.0f, 1}, {"up", 0.0f, 1}}, {"started", "performed", "canceled"}},
        {OnScreenButton::PerformOn::ButtonUp, false, {{"down", 0.1f, 0}, {"up", 0.0f, 1}}, {"started", "performed", "canceled"}},
        {OnScreenButton::PerformOn::ButtonDown, true, {{"down", 1.0f, 1}, {"off", 0.0f, 1}, {"up", 0.0f, 1}}, {"started", "performed", "canceled"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        auto& button = Button<OnScreenButton>(canvas, "Button " + std::to_string(index++), {0, 0});
        button.m_SendPerformOn = c.mode;
        int performed = 0;
        auto counted = button.Performed.Subscribe([&] { ++performed; });
        // The action and its watchers outlive the cases, so the phases of the case before are
        // dropped here.
        phases.clear();
        h->Step();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            engine::PointerEventData pointer;
            if (std::string(step.what) == "down") button.OnPointerDown(pointer);
            if (std::string(step.what) == "up") button.OnPointerUp(pointer);
            if (std::string(step.what) == "off") button.SetActive(false);
            EXPECT_FLOAT_EQ(Fire().x, step.value);
            EXPECT_EQ(performed, step.performed);
            // The value has changed with the pointer call, but the action needs a frame to see it.
            // Without this step a press and its release would fall into the same frame.
            h->Step();
        }
        EXPECT_EQ(phases, c.phases);
        if (c.switchOffWhileHeld) {
            // Time for the scale to run down to zero.
            h->StepSeconds(0.3);
            EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 0.0f) << "switched off, it pops away";
            engine::PointerEventData pointer;
            button.OnPointerDown(pointer);
            EXPECT_FLOAT_EQ(Fire().x, 0.0f) << "an inactive button ignores the pointer";
        }
        // The next case's button drives the same control, so this one's object is switched off
        // whole, not just the button.
        button.GetObject().SetActive(false);
    }
}

// Sets up a player with a pistol, a shoot button and a second widget, with the gun filled, so that
// a test starts from a visible button and a gun that is ready to fire.
class ShootWhileScoped : public HudControls {
protected:
    void SetUp() override {
        // The player comes first because HudCanvas hangs the canvas below it.
        SpawnPlayer({WeaponClass::Pistol});
        BindKeys();
        canvas = &HudCanvas();
        shoot = &Button<Dorvane::UI::ShootButton>(*canvas, "Shoot", {150, -300});
        // Another HUD widget at the screen's top, where a touch lands on the interface.
        engine::SceneObject& pause = Widget("Pause", *canvas, {0, 400}, {200, 100});
        pause.AddComponent<engine::Image>();
        h->Step(2);
        Gun().FillAmmunition(Gun().GetAmmunitionTotal());
    }
    engine::SceneObject* canvas = nullptr;
    Dorvane::UI::ShootButton* shoot = nullptr;
};

TEST_F(ShootWhileScoped, ATouchOutsideTheInterfaceFiresAndATouchOnItDoesNot) {
    Down(engine::Key::F);
    h->Step(3);
    ASSERT_TRUE(character->IsScoping());
    // The fade needs this time; the button's alpha is checked rather than its active state,
    // because it goes on listening for touches while hidden.
    h->StepSeconds(0.3);
    EXPECT_LT(shoot->GetComponent<engine::CanvasGroup>()->Alpha(), 0.01f) << "scoping hides the button";
    // The widget sits 400 above the canvas middle, so its centre is at 480 + 400 = 880, and at 100
    // high it covers 830 to 930. The touch is stamped for the next frame, hence the steps before
    // the checks.
    keys->TouchBegan(Frame() + 1, 1, {270, 880});  // on the pause widget (screen y from the bottom)
    h->Step(2);
    EXPECT_FALSE(shoot->ScreenTouchHeld());
    EXPECT_FLOAT_EQ(Fire().x, 0.0f);
    // The finger is lifted before the next touch, which uses the same id and has to begin anew on
    // the open view.
    keys->TouchEnded(Frame() + 1, 1, {270, 880});
    h->Step(2);
    // The screen's middle is clear of both widgets: the pause widget starts at y 830, and the
    // shoot button, centred at (420, 180), covers 360 to 480 across and 120 to 240 up.
    keys->TouchBegan(Frame() + 1, 1, {270, 480});  // the open view
    h->Step(2);
    EXPECT_TRUE(shoot->ScreenTouchHeld());
    EXPECT_FLOAT_EQ(Fire().x, 1.0f);
    keys->TouchEnded(Frame() + 1, 1, {270, 480});
    h->Step(2);
    EXPECT_FALSE(shoot->ScreenTouchHeld());
    EXPECT_FLOAT_EQ(Fire().x, 0.0f);
}

TEST_F(ShootWhileScoped, AReloadHidesTheButtonAndItsEndBringsItBackEvenWhileScoped) {
    Down(engine::Key::F);
    h->Step(3);
    ASSERT_TRUE(character->IsScoping());
    // SetUp filled the gun, so it is emptied to give the reload something to do.
    Gun().FillAmmunition(0);
    character->Reload();
    h->Step();
    ASSERT_TRUE(character->IsReloading());
    h->StepSeconds(0.3);
    // Scoping and the reload both hide the button at this point; the check after the reload is the
    // one that tells them apart.
    EXPECT_LT(shoot->GetComponent<engine::CanvasGroup>()->Alpha(), 0.01f);
    // The limit of 600 makes a reload that does not end fail the test instead of hanging it.
    ASSERT_TRUE(h->RunUntil([&] { return !character->IsReloading(); }, 600));
    ASSERT_TRUE(character->IsScoping());
    h->StepSeconds(0.3);
    EXPECT_GT(shoot->GetComponent<engine::CanvasGroup>()->Alpha(), 0.99f) << "back although still scoped";
}

TEST_F(HudControls, TheScopeCloseButtonSlidesInOutsideAnAlertedRoomAndStopsTheScoping) {
    SpawnPlayer({WeaponClass::Pistol});
    BindKeys();
    engine::SceneObject& hud = HudCanvas();
    engine::SceneObject& holder = Widget("Scope Close", hud);
    // The holder stays off until the references are set, so the component first becomes active
    // with its canvas, group and button in place.
    holder.SetActive(false);
    // The canvas is an object of its own because it gets switched off while the scope is down; the
    // component sits on the holder, which stays active to switch it on again.
    engine::SceneObject& closeCanvas = Widget("Canvas", holder);
    closeCanvas.AddComponent<engine::Canvas>();
    auto* group = closeCanvas.AddComponent<engine::CanvasGroup>();
    engine::SceneObject& buttonObject = Widget("Button", closeCanvas, {0, 0}, {120, 120});
    buttonObject.AddComponent<engine::Image>();
    auto* button = buttonObject.AddComponent<engine::Button>();
    auto* close = holder.AddComponent<Dorvane::UI::ScopeCloseButton>();
    close->m_Canvas.Reset(closeCanvas.GetComponent<engine::Canvas>());
    close->m_CanvasGroup.Reset(group);
    close->m_Button.Reset(button);
    // Off the right edge: the middle of a 540 wide screen is 270, so the centre starts at 670 and
    // the left side of the 120 wide button at 610.
    close->m_StartPositionX = 400.0f;
    holder.SetActive(true);
    h->Step();
    EXPECT_FALSE(closeCanvas.ActiveSelf());
    EXPECT_FLOAT_EQ(buttonObject.GetComponent<engine::RectTransform>()->AnchoredPosition().x, 400.0f);
    Down(engine::Key::F);
    h->Step(3);
    ASSERT_TRUE(character->IsScoping());
    h->StepSeconds(0.5);
    EXPECT_TRUE(closeCanvas.ActiveSelf());
    EXPECT_NEAR(buttonObject.GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0.0f, 0.5f);
    // The F key is not released in this test, so the scoping ends through the button alone.
    button->Press();
    h->StepSeconds(1.0);
    EXPECT_FALSE(character->IsScoping());
    EXPECT_FALSE(closeCanvas.ActiveSelf());
}

// ---- weapon switch ----

class WeaponSwitch : public HudControls {
protected:
    // The panel for a level of these classes and number; the player carries a pistol and a rifle.
    Dorvane::WeaponSwitchUI& Panel(std::vector<WeaponClass> classes, int levelNumber) {
        // The first call spawns the player and the analytics controller; later calls in the same
        // test keep both and only add a new level controller.
        if (!player) {
            SpawnPlayer({WeaponClass::Pistol, WeaponClass::Rifle});
            h->Assets().Instantiate("AnalyticsController");
        } else {
            // Each panel of a table gets a mission of its own.
            level = h->GetWorld().CreateObject("Level").AddComponent<Dorvane::LevelController>();
            // The mission must wait for the test's own StartMission call, which comes after the
            // panel is built and stepped.
            level->m_AutoStartMission = false;
        }
        // Level numbers count from 1 and completed levels from 0, so mission 2 means 1 completed.
        // The total is set before Initialize, and the classes are then written to the level that
        // is current after it.
        levels->SetTotalLevelCompleted(levelNumber - 1);
        levels->Initialize();
        CurrentLevel().WeaponClasses = classes;
        engine::SceneObject& hud = HudCanvas();
        engine::SceneObject& object = Widget("Weapon Switch", hud);
        object.SetActive(false);
        engine::SceneObject& content = Widget("Canvas", object);
        auto* canvas = content.AddComponent<engine::Canvas>();
        auto* group = content.AddComponent<engine::CanvasGroup>();
        auto make = [&](const char* name) {
            engine::SceneObject& b = Widget(name, content, {0, 0}, {150, 150});
            b.AddComponent<engine::Image>();
            return b.AddComponent<engine::Button>();
        };
        // Both pointers are replaced on each call, so they belong to the newest panel.
        pistolButton = make("Pistol");
        rifleButton = make("Rifle");
        auto* panel = object.AddComponent<Dorvane::WeaponSwitchUI>();
        panel->m_Canvas.Reset(canvas);
        panel->m_Panel.Reset(group);
        panel->m_PistolSwitchButton.Reset(pistolButton);
        panel->m_RifleSwitchButton.Reset(rifleButton);
        panel->m_OtherButtonShowDelay = 0.5f;
        object.SetActive(true);
        return *panel;
    }
    engine::Button* pistolButton = nullptr;
    engine::Button* rifleButton = nullptr;
};

TEST_F(WeaponSwitch, ItShowsFromMissionTwoOnlyWhenThePistolAndTheRifleAreBothAllowed) {
    const struct {
        const char* name;
        std::vector<WeaponClass> classes;
        int level;
        bool shown;
        // Which button is offered: the one for the weapon that is not first in the list, so a
        // rifle-first level offers the pistol. It is not checked for cases that show no panel.
        // With the sniper first there is none, although pistol and rifle are both listed.
        bool rifleButton;
    } cases[] = {
        {"mission 1", {WeaponClass::Pistol, WeaponClass::Rifle}, 1, false, false},
        {"pistol first", {WeaponClass::Pistol, WeaponClass::Rifle}, 2, true, true},
        {"rifle first", {WeaponClass::Rifle, WeaponClass::Pistol}, 3, true, false},
        {"sniper first", {WeaponClass::Sniper, WeaponClass::Pistol, WeaponClass::Rifle}, 3, false, false},
        {"pistol only", {WeaponClass::Pistol}, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dorvane::WeaponSwitchUI& panel = Panel(c.classes, c.level);
        h->Step(2);
        level->StartMission();
        h->StepSeconds(0.5);
        EXPECT_EQ(panel.IsVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(rifleButton->GetObject().ActiveSelf(), c.rifleButton);
            EXPECT_EQ(pistolButton->GetObject().ActiveSelf(), !c.rifleButton);
        }
    }
}

TEST_F(WeaponSwitch, ThePressEquipsTheRifleReportsItAndBringsThePistolButtonBackOnRealTime) {
    Dorvane::WeaponSwitchUI& panel = Panel({WeaponClass::Pistol, WeaponClass::Rifle}, 2);
    h->Step(2);
    level->StartMission();
    h->StepSeconds(0.5);
    ASSERT_TRUE(panel.IsVisible());
    // Drops what was reported up to now, so that exactly one event can be expected from the press.
    h->Services().designAnalytics->Clear();
    // Slow motion separates the clocks: 0.6 s of real time moves the scaled clock by only 0.12 s,
    // well short of the panel's 0.5 s delay.
    h->GetTime().SetTimeScale(0.2f);
    rifleButton->Press();
    // Locked at once, before any step, so a second press cannot follow during the switch.
    EXPECT_FALSE(rifleButton->Interactable());
    std::vector<std::string> ids;
    for (const auto& event : h->Services().designAnalytics->DesignEvents()) ids.push_back(event.eventId);
    ASSERT_EQ(ids.size(), 1u);
    // Only the start of the id is compared; whatever follows it is left open and printed on
    // failure.
    EXPECT_EQ(ids[0].rfind("WeaponSwitch:Rifle", 0), 0u) << ids[0];
    h->StepSeconds(0.6);
    EXPECT_TRUE(pistolButton->GetObject().ActiveSelf()) << "the delay counts real time";
    h->GetTime().SetTimeScale(1.0f);
    // The rifle may count as equipped while the switch is still running, so both conditions are
    // awaited.
    ASSERT_TRUE(h->RunUntil([&] { return inventory->GetEquipped() == Equipped(WeaponClass::Rifle) && !character->IsSwitchingWeapon(); }, 600));
    h->StepSeconds(1.0);
    EXPECT_FALSE(rifleButton->GetObject().ActiveSelf());
    EXPECT_TRUE(rifleButton->Interactable()) << "reset for its next showing";
}

TEST_F(WeaponSwitch, TheRoomVariantHidesTheBlockedHudUntilTheRiflePressAndReturnsIt1sLater) {
    engine::SceneObject& roomObject = h->GetWorld().CreateObject("Room");
    auto* room = roomObject.AddComponent<Dorvane::Environment::Room>();
    Dorvane::WeaponSwitchUI& panel = Panel({WeaponClass::Pistol, WeaponClass::Rifle}, 3);
    engine::SceneObject& blocked = h->GetWorld().CreateObject("Reload Button");
    // The hand is placed beside the panel's canvas, not in it, so its active state is its own.
    engine::SceneObject& hand = Widget("Hand", *panel.m_Canvas->GetObject().Parent());
    // The panel is already active here; these fields are changed before its first step and before
    // the mission starts.
    panel.m_ShowOnMissionStart = false;
    panel.m_ShowOnRoomReached.Reset(room);
    panel.m_BlockUis = {engine::Ref<engine::SceneObject>(&blocked)};
    panel.m_Hand.Reset(hand.GetComponent<engine::RectTransform>());
    hand.SetActive(false);
    h->Step(2);
    level->StartMission();
    h->Step();
    EXPECT_FALSE(panel.IsVisible());
    room->RoomReached();
    h->StepSeconds(0.5);
    ASSERT_TRUE(panel.IsVisible());
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_FALSE(blocked.ActiveSelf());
    // Twice the return delay, to show that the delay does not run from the moment the panel
    // appears.
    h->StepSeconds(2.0);
    EXPECT_FALSE(blocked.ActiveSelf()) << "waits for the press";
    rifleButton->Press();
    EXPECT_FALSE(hand.ActiveSelf());
    // 0.9 s and then 1.1 s after the press enclose the one second.
    h->StepSeconds(0.9);
    EXPECT_FALSE(blocked.ActiveSelf());
    h->StepSeconds(0.2);
    EXPECT_TRUE(blocked.ActiveSelf());
}

}  // namespace
}  // namespace hud_test

namespace hud_test {
namespace {

// The shipped HUD below the rig: a touch on its shoot button reaches the kit's fire action and scopes,
// and the player's input block hides that button.
TEST_F(HudControls, TheShippedShootButtonFiresThroughThePlayersInputAndTheBlockHidesIt) {
    SpawnPlayer({WeaponClass::Pistol});
    BindKeys();
    map->FindAction("Fire")->AddBinding("FireButton");
    auto* listener = player->AddComponent<Dorvane::Characters::Behaviours::Player::PlayerInputListener>();
    // HudCanvas is not called here, so the screen size it would have set is given before the HUD
    // is instantiated.
    keys->Screen(Frame() + 1, 540, 960);
    ASSERT_NE(h->Assets().Instantiate("PlayerHUD", player), nullptr);
    h->Step(2);
    level->StartMission();
    h->StepSeconds(0.5);
    auto* shoot = h->GetWorld().FindObjectOfType<Dorvane::UI::ShootButton>();
    ASSERT_NE(shoot, nullptr);
    // Nothing in the test sets this reference; the listener and the HUD have to find each other.
    EXPECT_EQ(listener->m_FireButton.Get(), shoot);
    // The touch point is taken from the button's rectangle on screen, so the test holds when the
    // shipped layout moves.
    const engine::UiRect at = shoot->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 middle{at.x + at.width / 2, at.y + at.height / 2};
    keys->TouchBegan(Frame() + 1, 1, middle);
    h->Step(3);
    EXPECT_FLOAT_EQ(Fire().x, 1.0f);
    EXPECT_TRUE(character->IsScoping());
    keys->TouchEnded(Frame() + 1, 1, middle);
    h->Step(2);
    EXPECT_FLOAT_EQ(Fire().x, 0.0f);
    // The block hides the button at once, with no step in between.
    listener->SetInputBlocked(true);
    EXPECT_FALSE(shoot->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace hud_test
