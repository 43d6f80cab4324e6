// Doors and interaction zones on a stepped clock: the hinged door's layer filter and single opening, the
// sliding door's fixed open places, the timed door on real time under slow motion, the garage door's
// report, and the zones' run stop, completion timing and resumption.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/flow/setpieces/Doors.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/flow/setpieces/PlayerInteractionController.h"
#include "game/player/MoveAlongSpline.h"
#include "game/ui/hud/OnScreenButton.h"
#include "tests/support/EventTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Dorvane;
using Characters::Behaviours::Player::MoveAlongSpline;
using Characters::Behaviours::Player::PlayerInteractionController;

// Checks doors and interaction zones by firing their triggers by hand and stepping a harness clock
// to just before and just after the moments that matter. The door tests call a door directly or
// raise its launcher's event, then read angles or positions. The zone tests extend the same
// fixture with a player: a tagged trigger passed to the interaction controller starts the zone's
// task, the player's run stops, and completion counts and the run flags show when it resumes.
// Waits add up within a test, so changing one shifts the later checks.
class SetPieceRig : public ::testing::Test {
protected:
    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return h.GetWorld().CreateObject(name, parent);
    }
    // Each call creates a new body, so two calls with the same layer stand for two different
    // visitors and not for one coming back.
    engine::Collider& ColliderOnLayer(int layer) {
        engine::SceneObject& body = Make("Body" + std::to_string(layer));
        body.SetLayer(layer);
        return *body.AddComponent<engine::BoxCollider>();
    }
    // The angle is in degrees and may come back as -80 or as 280 for the same turn, so a caller
    // that expects a negative turn has to normalise it.
    float Yaw(engine::SceneObject& o) { return o.GetTransform().LocalEulerAngles().y; }
    void StepReal(double seconds) { h.StepSeconds(seconds); }

    engine::testing::Harness h;
};

TEST_F(SetPieceRig, AHingedDoorOpensOnceAndOnlyForItsLayers) {
    engine::SceneObject& door = Make("Door");
    engine::SceneObject& hinge = Make("Hinge", &door);
    engine::SceneObject& other = Make("OtherHinge", &door);
    auto* hinged = door.AddComponent<Environment::Door>();
    hinged->m_DoorOrigin.Reset(&hinge);
    hinged->m_DoorOtherOrigin.Reset(&other);
    hinged->m_IsTwoSided = true;
    hinged->m_OpenedDoorAngle = 80.0f;
    hinged->m_DoorOpeningDuration = 0.5f;
    // Bit 8 alone is set, so a body on layer 8 opens the door and one on layer 9 does not.
    hinged->m_LayerMask = 1u << 8;

    hinged->OnTriggerEnter(ColliderOnLayer(9));
    StepReal(0.6);
    EXPECT_FALSE(hinged->IsOpen()) << "a collider outside the mask";
    EXPECT_NEAR(Yaw(hinge), 0.0f, 1e-3f);

    hinged->OnTriggerEnter(ColliderOnLayer(8));
    StepReal(0.6);
    EXPECT_TRUE(hinged->IsOpen());
    EXPECT_NEAR(Yaw(hinge), 80.0f, 0.1f);
    // The other hinge turns the opposite way. Adding 360 before the remainder makes -80 and 280
    // both come out as 280.
    EXPECT_NEAR(std::fmod(Yaw(other) + 360.0f, 360.0f), 280.0f, 0.1f);

    // The hinge is moved by hand to an angle the door would not choose; if the second entry opened
    // it again, it would end at 80 instead of 10.
    hinge.GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    hinged->OnTriggerEnter(ColliderOnLayer(8));
    StepReal(0.6);
    EXPECT_NEAR(Yaw(hinge), 10.0f, 1e-3f) << "a second entry starts nothing";
}

TEST_F(SetPieceRig, ASlidingDoorOpensOnceToFixedPlaces) {
    engine::SceneObject& zone = Make("Zone");
    auto* launcher = zone.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>();
    engine::SceneObject& left = Make("Left");
    engine::SceneObject& right = Make("Right");
    left.GetTransform().SetLocalPosition({-0.5f, 0.0f, 0.0f});
    right.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto* door = Make("SlidingDoor").AddComponent<Environment::SlidingDoor>();
    door->m_TriggerEventLauncher.Reset(launcher);
    door->m_LeftSideDoor.Reset(&left);
    door->m_RightSideDoor.Reset(&right);
    door->m_SlideValue = 1.0f;
    door->m_DoorOpenDuration = 0.4f;
    // Lets the door start before the launcher's event is raised for the first time.
    h.Step();

    engine::Collider& anyone = ColliderOnLayer(0);
    engine::EventTestAccess::Raise(launcher->OnTriggerEnterEvent, zone, anyone);
    StepReal(0.2);
    // At 0.2 s the door is halfway through its 0.4 s opening. If it restarted from its current
    // place, the left side would slide beyond -1.5.
    engine::EventTestAccess::Raise(launcher->OnTriggerEnterEvent, zone, anyone);  // during the opening
    StepReal(0.5);
    // Another slide from the open place would take the left side to -2.5, so this raise checks
    // that the target is not added to again.
    engine::EventTestAccess::Raise(launcher->OnTriggerEnterEvent, zone, anyone);  // after it
    StepReal(0.5);
    EXPECT_TRUE(door->IsOpened());
    // The start of -0.5 less the slide of 1.0 gives -1.5, and the right side mirrors it.
    EXPECT_NEAR(left.GetTransform().LocalPosition().x, -1.5f, 1e-3f);
    EXPECT_NEAR(right.GetTransform().LocalPosition().x, 1.5f, 1e-3f);
}

TEST_F(SetPieceRig, ATimedDoorRunsOnRealTimeUnderSlowMotion) {
    auto* door = Make("TimedDoor").AddComponent<Utilities::DoorOpen>();
    door->m_StartRotation = 0.0f;
    door->m_FinalRotation = 90.0f;
    door->m_AutoClose = true;
    // Set before OpenDoor, so the whole cycle runs in slow motion.
    h.GetTime().SetTimeScale(0.25f);
    door->OpenDoor();

    struct Mark {
        double at;  // real seconds since OpenDoor
        float yawAtLeast;
        float yawAtMost;
    };
    // The marks follow from a 0.2 s delay and a 1 s turn, open from 1.2 s; closing starts at 2.4 s
    // and takes another second. They keep clear of the exact boundaries, where a single step could
    // tip the result.
    const Mark marks[] = {
        {0.15, 0.0f, 0.01f},    // still waiting out the 0.2 s delay
        {0.7, 1.0f, 89.0f},     // turning
        {1.25, 89.9f, 90.1f},   // open at 1.2 s
        {2.35, 89.9f, 90.1f},   // still open before 2.4 s
        {2.9, 1.0f, 89.0f},     // closing
        {3.5, -0.1f, 0.1f},     // closed at 3.4 s
    };
    double now = 0.0;
    for (const Mark& m : marks) {
        // The marks are absolute, so only the difference is stepped: 0.15 s first, then 0.55 s,
        // and so on.
        StepReal(m.at - now);
        now = m.at;
        const float yaw = Yaw(door->GetObject());
        EXPECT_GE(yaw, m.yawAtLeast) << "at " << m.at << " s";
        EXPECT_LE(yaw, m.yawAtMost) << "at " << m.at << " s";
    }
    // At a quarter speed 3.5 real seconds are 0.875 s of game time. A door on game time would
    // still be in its first turn here.
    EXPECT_LT(h.GetTime().TimeSinceStart(), 1.0) << "game time crawled meanwhile";
}

TEST_F(SetPieceRig, AGarageDoorMovesWithoutAnActionAndReportsOnItsOwnTime) {
    auto* quiet = Make("Quiet").AddComponent<GarageDoor>();
    quiet->m_TargetPos = {0.0f, 3.0f, 0.0f};
    quiet->m_Duration = 1.0f;
    // An empty action must not be called, and the door must still reach its target, which is
    // checked at the end.
    quiet->Open({});

    auto* door = Make("Garage").AddComponent<GarageDoor>();
    door->m_TargetPos = {0.0f, 3.0f, 0.0f};
    door->m_TargetRot = {-90.0f, 0.0f, 0.0f};
    door->m_Duration = 1.5f;
    door->m_OnCompleteDuration = 0.5f;
    int told = 0;
    door->Open([&] { ++told; });
    // The report is due at 0.5 s. This step stops at 0.45 s and the next at 0.55 s, well before
    // the 1.5 s movement is over.
    StepReal(0.45);
    EXPECT_EQ(told, 0);
    StepReal(0.1);
    EXPECT_EQ(told, 1) << "before the movement ends";
    EXPECT_LT(door->GetTransform().LocalPosition().y, 3.0f);
    // Brings the total to 1.75 s, past the end of the movement, where a second report would show
    // up in the count.
    StepReal(1.2);
    EXPECT_EQ(told, 1);
    EXPECT_NEAR(door->GetTransform().LocalPosition().y, 3.0f, 1e-3f);
    EXPECT_NEAR(quiet->GetTransform().LocalPosition().y, 3.0f, 1e-3f);
}

// A player object with the path run, an interaction controller, and zones whose triggers it enters.
class ZoneRig : public SetPieceRig {
protected:
    void SetUp() override {
        player = &Make("Player");
        player->SetTag("Player");
        run = player->AddComponent<MoveAlongSpline>();
        // The run starts with both flags on, so a stop or a resumption by the controller can be
        // seen as a change.
        run->SetMove(true);
        run->SetLook(true);
        controller = player->AddComponent<PlayerInteractionController>();
    }
    // Builds a zone as a root with a child trigger and hands the child's collider back through the
    // pointer, because the tests pass that collider to the controller. The tag is required: a
    // collider without it is ignored. The launcher sits on the trigger and not on the root.
    template <typename Zone>
    Zone* MakeZone(engine::Collider** trigger) {
        engine::SceneObject& root = Make("Zone");
        auto* zone = root.AddComponent<Zone>();
        engine::SceneObject& triggerObject = Make("Trigger", &root);
        triggerObject.SetTag(Interactions::InteractionZone::kTriggerTag);
        *trigger = triggerObject.AddComponent<engine::BoxCollider>();
        zone->m_TriggerEventLauncher.Reset(triggerObject.AddComponent<KorvaKit::Utilities::TriggerEventLauncher>());
        return zone;
    }

    engine::SceneObject* player = nullptr;
    MoveAlongSpline* run = nullptr;
    PlayerInteractionController* controller = nullptr;
};

TEST_F(ZoneRig, APickupStopsTheRunAndResumesItAfterTheFlightAndTheDelay) {
    engine::Collider* trigger = nullptr;
    auto* zone = MakeZone<Interactions::ItemPickupInteractionZone>(&trigger);
    auto* button = Make("PickupButton").AddComponent<engine::Button>();
    engine::SceneObject& item = Make("Grenade");
    zone->m_Item.Reset(&item);
    zone->m_PickupButton.Reset(button);

    controller->OnTriggerEnter(*trigger);
    EXPECT_FALSE(run->Move()) << "the run stops on entry";
    EXPECT_FALSE(trigger->GetObject().ActiveSelf()) << "an item zone fires once";
    EXPECT_EQ(controller->StartedCount(), 1);

    // The current zone is cleared on leaving while the started task lives on, so completion must
    // not depend on CurrentZone.
    controller->OnTriggerExit(*trigger);  // leaving does not cancel the task
    EXPECT_EQ(controller->CurrentZone(), nullptr);
    StepReal(1.0);
    EXPECT_EQ(controller->CompletedCount(), 0) << "waits for the button";

    button->OnClick.Invoke();
    button->OnClick.Invoke();  // a second press changes nothing
    // The total since the press is 0.2 s here and 0.3 s after the next step, on either side of the
    // 0.25 s flight.
    StepReal(0.2);
    EXPECT_TRUE(item.ActiveSelf());
    StepReal(0.1);
    EXPECT_FALSE(item.ActiveSelf()) << "the item vanishes after its 0.25 s flight";
    // Reaches 2.2 s after the press, still short of the 0.25 s flight plus the 2 s delay; the next
    // 0.1 s passes that point.
    StepReal(1.9);
    EXPECT_EQ(controller->CompletedCount(), 0);
    EXPECT_FALSE(run->Move());
    StepReal(0.1);
    EXPECT_EQ(controller->CompletedCount(), 1) << "2.25 s after the press";
    EXPECT_TRUE(run->Move());
    EXPECT_TRUE(run->Look());
    // Leaves time for a second completion to arrive if the second press had started one.
    StepReal(3.0);
    EXPECT_EQ(controller->CompletedCount(), 1);
}

TEST_F(ZoneRig, ADoorZoneWithoutAGarageDoorCompletesAtOnce) {
    engine::Collider* trigger = nullptr;
    auto* zone = MakeZone<DoorOpenInteraction>(&trigger);
    zone->m_RaycastToDoorFrom.Reset(&Make("RayFrom"));
    // Nothing in this world is on layer 12, so the zone finds no door. It then has to complete
    // within the entry call itself, before any step, or the run would stay stopped.
    zone->m_DoorLayerMask = 1u << 12;
    controller->OnTriggerEnter(*trigger);
    EXPECT_EQ(controller->CompletedCount(), 1);
    EXPECT_TRUE(run->Move()) << "the run never stopped for long";
    EXPECT_TRUE(trigger->GetObject().ActiveSelf()) << "a door zone keeps its trigger";
}

TEST_F(ZoneRig, AGrenadeZoneCompletesItsDurationAfterTheThrow) {
    engine::Collider* trigger = nullptr;
    auto* zone = MakeZone<Interactions::GrenadeInterationZone>(&trigger);
    auto* button = Make("GrenadeButton").AddComponent<UI::OnScreenButton>();
    // Hidden beforehand, so that the check after the entry shows the zone bringing the button up.
    button->SetActive(false);
    zone->m_GrenadeThrowButton.Reset(button);
    zone->m_InteractionDuration = 1.0f;
    h.Step();

    controller->OnTriggerEnter(*trigger);
    EXPECT_TRUE(button->Active());
    // Twice the zone's duration passes without completion, which shows that the duration is not
    // counted from the entry.
    StepReal(2.0);
    EXPECT_EQ(controller->CompletedCount(), 0);
    engine::PointerEventData press;
    button->OnPointerDown(press);
    // Press and release together make the throw, and the 1 s duration counts from here: 0.9 s is
    // too early, 1.1 s is enough.
    button->OnPointerUp(press);
    EXPECT_FALSE(button->Active());
    StepReal(0.9);
    EXPECT_EQ(controller->CompletedCount(), 0);
    StepReal(0.2);
    EXPECT_EQ(controller->CompletedCount(), 1);
    EXPECT_TRUE(run->Move());
}

TEST_F(ZoneRig, ACollisionWithoutTheTagIsIgnored) {
    controller->OnTriggerEnter(ColliderOnLayer(0));
    EXPECT_EQ(controller->StartedCount(), 0);
    EXPECT_TRUE(run->Move());
}

}  // namespace
