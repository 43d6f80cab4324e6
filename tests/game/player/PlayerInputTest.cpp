// The player's input entry on the kit's rig: the sensitivity table, what the input block stops and what
// it lets through, one weapon switch per press, and the edge look.
#include "SurvivalFixture.h"

#include "engine/input/OnScreenControls.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/ScreenEdgeLook.h"
#include "game/player/kit/CrouchingInput.h"

#include <string>

namespace kit_test {
namespace {

using Dorvane::Characters::Behaviours::Player::PlayerInputListener;

// Lets a test call a listener's handler directly with a chosen phase, without sending a key
// through an action map. The value stays zero unless a test gives one.
engine::InputActionContext Context(engine::InputActionPhase phase, engine::Vec2 value = engine::Vec2(0.0f)) {
    engine::InputActionContext context;
    context.phase = phase;
    context.value = value;
    return context;
}
const engine::InputActionPhase kStarted = engine::InputActionPhase::Started;
const engine::InputActionPhase kPerformed = engine::InputActionPhase::Performed;
const engine::InputActionPhase kCanceled = engine::InputActionPhase::Canceled;

class PlayerInputFixture : public SurvivalFixture {
protected:
    // Has to run before a test touches the members below, which are null until then. SpawnPlayer
    // goes first because the rest attaches to the player or passes on its character and movement.
    void SpawnInput(std::vector<WeaponClass> classes = {WeaponClass::Pistol}) {
        SpawnPlayer(std::move(classes));
        engine::World& world = h->GetWorld();
        crouching = world.CreateObject("Crouching", player).AddComponent<Tessaly::Brackwell::CrouchingInput>();
        crouching->characterBehaviour.Reset(character);
        crouching->movementBehaviour.Reset(movement);
        fireButton = world.CreateObject("Fire Button").AddComponent<engine::OnScreenButton>();
        listener = player->AddComponent<PlayerInputListener>();
        listener->m_FireButton.Reset(fireButton);
        edge = player->AddComponent<Dorvane::Utilities::ScreenEdgeLook>();
        // Logs the block changes in order, so a test can compare the whole sequence and also
        // notice a missing or repeated notification.
        blockChanges = listener->OnInputBlockChanged.Subscribe([this](bool blocked) { changes.push_back(blocked); });
        // The kit takes fire from its keys; the listener takes the rest from its own.
        BindKeys();
        // Holds no binding for move or look, so tests drive those by calling OnMove, OnLook or
        // Look themselves.
        listenerMap = std::make_unique<engine::InputActionMap>("Player Listener");
        listenerMap->AddAction(PlayerInputListener::kActionReload).AddBinding("<Keyboard>/r");
        listenerMap->AddAction(PlayerInputListener::kActionWeaponChange).AddBinding("<Keyboard>/q");
        listenerMap->AddAction(PlayerInputListener::kActionCrouch).AddBinding("<Keyboard>/c");
        listenerMap->Enable(*input);
        listener->BindActions(*listenerMap, false);
        h->Step();
    }

    Tessaly::Brackwell::CrouchingInput* crouching = nullptr;
    engine::OnScreenButton* fireButton = nullptr;
    PlayerInputListener* listener = nullptr;
    Dorvane::Utilities::ScreenEdgeLook* edge = nullptr;
    // A member rather than a local, so that the map outlives SpawnInput and is still there when a
    // test presses a key.
    std::unique_ptr<engine::InputActionMap> listenerMap;
    std::vector<bool> changes;
    // Declared after changes and so destroyed before it, because the subscribed callback writes to
    // that vector.
    engine::Subscription blockChanges;
};

TEST_F(PlayerInputFixture, TheLookIsScaledByTheAimSensitivity) {
    SpawnInput();
    const struct {
        int sensitivity;
        float factor;
    } cases[] = {{-1, 0.1f}, {0, 0.1f}, {1, 0.29f}, {5, 1.05f}, {10, 2.0f}, {20, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sensitivity " + std::to_string(c.sensitivity));
        PlayerInputListener::AimSensitivity = c.sensitivity;
        // The axes differ in size and sign, so swapped axes or a lost sign would show. At
        // sensitivity 5 the look becomes (2.1, -1.05).
        listener->OnLook(Context(kPerformed, {2.0f, -1.0f}));
        EXPECT_NEAR(character->GetInputLook().x, 2.0f * c.factor, 1e-5f);
        EXPECT_NEAR(character->GetInputLook().y, -1.0f * c.factor, 1e-5f);
    }
}

TEST_F(PlayerInputFixture, TheBlockStopsMoveAndLookOnlyAndHidesTheFireButton) {
    SpawnInput();
    Gun().FillAmmunition(0);
    listener->SetInputBlocked(true);
    EXPECT_FALSE(fireButton->GetObject().ActiveSelf());
    EXPECT_EQ(changes, std::vector<bool>{true});

    listener->OnMove(Context(kPerformed, {0.0f, 1.0f}));
    listener->OnLook(Context(kPerformed, {3.0f, 0.0f}));
    // Look takes the vector without a context or phase, so it is a second way in that the block
    // has to cover as well.
    listener->Look({3.0f, 0.0f});
    EXPECT_EQ(character->GetInputMovement(), engine::Vec2(0.0f)) << "move blocked";
    EXPECT_EQ(character->GetInputLook(), engine::Vec2(0.0f)) << "look blocked";

    // Reload, crouch and fire pass while blocked.
    Press(engine::Key::R);
    h->Step(3);
    EXPECT_TRUE(character->IsReloading()) << "reload passes";
    // The reload is left to run out, so the crouch and fire checks start from a character that is
    // no longer reloading.
    ASSERT_TRUE(RunUntilClear([&] { return character->IsReloading(); }));
    Press(engine::Key::C);
    h->Step(3);
    EXPECT_TRUE(movement->crouching) << "crouch passes";
    Down(engine::Key::F);
    h->Step(3);
    // Fire is recognised by the character scoping while the key is held, not by a shot or by the
    // ammunition count.
    EXPECT_TRUE(character->IsScoping()) << "fire passes";
    Up(engine::Key::F);
    h->Step(3);

    listener->SetInputBlocked(false);
    EXPECT_TRUE(fireButton->GetObject().ActiveSelf());
    // The same move that was dropped above now arrives, which shows that the block was the cause
    // of the zero.
    listener->OnMove(Context(kPerformed, {0.0f, 1.0f}));
    EXPECT_EQ(character->GetInputMovement(), engine::Vec2(0.0f, 1.0f));

    // A failed mission blocks, a revive unblocks.
    level->MissionFailed(Dorvane::LevelController::FailedType::PlayerDied);
    // Nothing here calls SetInputBlocked: the listener has to follow the level's failure and
    // revival by itself.
    EXPECT_TRUE(listener->InputBlocked());
    level->MissionRevived();
    EXPECT_FALSE(listener->InputBlocked());
    // One entry for each change: two from the direct calls, two from the mission's failure and
    // revival.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PlayerInputFixture, AWeaponSwitchActsOnThePerformedPhaseOnly) {
    SpawnInput({WeaponClass::Pistol, WeaponClass::Rifle, WeaponClass::Sniper});
    // The performed phase comes last because it is the one that moves the equipped index; the two
    // before it must leave the index alone.
    const struct {
        engine::InputActionPhase phase;
        bool switches;
    } cases[] = {{kStarted, false}, {kCanceled, false}, {kPerformed, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        const int before = inventory->GetEquippedIndex();
        listener->OnWeaponChanged(Context(c.phase, {1.0f, 0.0f}));
        EXPECT_EQ(character->IsSwitchingWeapon(), c.switches);
        // For the phases that start no switch this has nothing to wait for. After a real switch it
        // lets the change finish, so the index is read when settled.
        ASSERT_TRUE(RunUntilClear([&] { return character->IsSwitchingWeapon(); }));
        EXPECT_EQ(inventory->GetEquippedIndex(), c.switches ? before + 1 : before);
    }
    // One key press (started, performed, cancelled) is one switch, even blocked.
    listener->SetInputBlocked(true);
    Press(engine::Key::Q, 2);
    h->Step(4);
    ASSERT_TRUE(RunUntilClear([&] { return character->IsSwitchingWeapon(); }));
    // The performed case above moved the index from 0 to 1, and this single press moves it on to
    // 2.
    EXPECT_EQ(inventory->GetEquippedIndex(), 2);
}

TEST_F(PlayerInputFixture, AFingerRestingAtAnEdgeTurnsTheViewEveryFrame) {
    SpawnInput();
    // With this factor an expected look of 10 is an edge look of 5 before scaling.
    PlayerInputListener::AimSensitivity = 10;  // factor 2
    keys->Screen(Frame() + 1, 1000, 600, 100.0f);  // edges 100 px wide
    h->Step();
    struct Case {
        const char* what;
        float x;
        bool moving;
        bool blocked;
        float look;
    };
    // On a screen 1000 px wide the left band ends at 100 and the right one begins at 900. So 40
    // and 950 lie inside a band, while 100 itself already counts as outside.
    const Case cases[] = {
        {"right edge, still", 950.0f, false, false, 10.0f},
        {"left edge, still", 40.0f, false, false, -10.0f},
        {"edge band's inner line", 100.0f, false, false, 0.0f},
        {"middle", 500.0f, false, false, 0.0f},
        {"right edge, moving", 950.0f, true, false, 0.0f},
        {"right edge, blocked", 950.0f, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener->SetInputBlocked(c.blocked);
        character->Look(engine::Vec2(0.0f));
        // Touch events are stamped with the coming frame, so the step that follows is the one that
        // sees them.
        keys->TouchBegan(Frame() + 1, 0, {c.x, 300.0f});
        h->Step(2);  // began, then resting
        for (int frame = 0; frame < 3; ++frame) {
            // The finger moves by one pixel a frame, from 950 to 951, 952 and 953. It stays inside
            // the band throughout, so the expected zero comes from the movement and not from the
            // position.
            if (c.moving) keys->TouchMoved(Frame() + 1, 0, {c.x + static_cast<float>(frame + 1), 300.0f});
            // Clearing the look before each step means the value read afterwards was written in
            // that very frame. Without it, a look set once and left standing would pass as turning
            // every frame.
            character->Look(engine::Vec2(0.0f));
            h->Step();
            EXPECT_FLOAT_EQ(character->GetInputLook().x, c.look);
        }
        // The finger is lifted and the release given time to pass, so the next case can begin a
        // fresh touch with the same id 0.
        keys->TouchEnded(Frame() + 1, 0, {c.x, 300.0f});
        h->Step(2);
    }
}

}  // namespace
}  // namespace kit_test
