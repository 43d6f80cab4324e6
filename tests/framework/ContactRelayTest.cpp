/*
 * Runs the trigger and collision relays in a physics world, one 0.02 s frame per step, and checks
 * which enter, stay and exit events come out. Zone and Ball build the scene; the zone's enter and
 * exit events are written to a journal as lines such as "Zone enter Ball", which Take hands over
 * and empties. Plain mode is expected to pass contacts on as they come. Advanced mode, switched on
 * by m_UseAdvanceCheckForExit before the launcher is enabled, also has to report colliders that
 * are disabled or destroyed, and to report each leaver once.
 */
#include "framework/CollisionEventLauncher.h"
#include "framework/TriggerEventLauncher.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using KorvaKit::Utilities::CollisionEventLauncher;
using KorvaKit::Utilities::TriggerEventLauncher;
using Lines = std::vector<std::string>;

class ContactRelayTest : public ::testing::Test {
protected:
    // physics is a reference bound to a system that world creates, so world has to be declared
    // before it.
    ContactRelayTest() : physics(world.AddSystem<PhysicsWorld>(world)) { world.CreateScene("Room"); }

    // The tests count on one physics step per frame: three steps of contact are expected to give
    // exactly three stay events.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(0.02);
    }
    // A trigger zone at the origin with a launcher, each event written to the journal.
    TriggerEventLauncher& Zone(bool advanced) {
        SceneObject& zone = world.CreateObject("Zone");
        zone.AddComponent<BoxCollider>()->SetSize(Vec3(2.0f));
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* launcher = zone.AddComponent<TriggerEventLauncher>();
        launcher->m_UseAdvanceCheckForExit = advanced;
        launcher->SetEnabled(false);  // the flag is read when enabled
        launcher->SetEnabled(true);
        // Makes one handler per event. what is captured as a pointer, which holds because the
        // callers pass string literals.
        auto note = [this](const char* what) {
            return [this, what](SceneObject& trigger, Collider& other) {
                journal.push_back(trigger.Name() + " " + what + " " + other.Name());
            };
        };
        subscriptions += launcher->OnTriggerEnterEvent.Subscribe(note("enter"));
        subscriptions += launcher->OnTriggerExitEvent.Subscribe(note("exit"));
        return *launcher;
    }
    // Kinematic, so a ball stays where it is put and moves only when a test sets its position.
    SphereCollider& Ball(const std::string& name, const Vec3& at) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        o.AddComponent<Rigidbody>()->SetIsKinematic(true);
        return *sphere;
    }
    // Emptying the journal on each read means an expectation covers only what happened since the
    // last Take.
    Lines Take() { return std::exchange(journal, {}); }

    World world;
    PhysicsWorld& physics;
    Lines journal;
    // Declared last and so destroyed first: the handlers are let go before the journal they write
    // to and the world they listen to.
    SubscriptionSet subscriptions;
};

// The zone reaches 1 from the origin. A ball of radius 0.25 at 0.5 spans 0.25 to 0.75 and is
// wholly inside; at 20 it is well clear.
const Vec3 kInside(0.5f, 0, 0);
const Vec3 kFar(20, 0, 0);

TEST_F(ContactRelayTest, PlainModeRelaysTheEnginesContactsOneToOne) {
    TriggerEventLauncher& zone = Zone(false);
    int stays = 0;
    subscriptions += zone.OnTriggerStayEvent.Subscribe([&stays](SceneObject&, Collider&) { ++stays; });
    SphereCollider& ball = Ball("Ball", kFar);
    Step();
    ball.GetTransform().SetPosition(kInside);
    Step();
    EXPECT_EQ(Take(), Lines{"Zone enter Ball"});
    Step(3);
    // The step that raised the enter raised no stay, so the three steps after it give three.
    EXPECT_EQ(stays, 3);
    ball.GetTransform().SetPosition(kFar);
    Step();
    EXPECT_EQ(Take(), Lines{"Zone exit Ball"});
    ball.GetTransform().SetPosition(kInside);
    Step();
    EXPECT_EQ(Take(), Lines{"Zone enter Ball"});  // every enter, no filtering
}

// The four steps of contact give a single enter. After the exit, three more steps have to stay
// silent, or the same leaver would be reported again.
TEST_F(ContactRelayTest, AdvancedModeReportsADisabledColliderOnceAndIgnoresTheEnginesExit) {
    Zone(true);
    SphereCollider& ball = Ball("Ball", kInside);
    Step(4);
    EXPECT_EQ(Take(), Lines{"Zone enter Ball"});
    ball.SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), Lines{"Zone exit Ball"});
    Step(3);
    EXPECT_TRUE(Take().empty());
}

// First leaves as Third arrives, so the number in touch is two before and after. A check that
// compared only counts would miss the change; the relay has to compare which colliders are there.
TEST_F(ContactRelayTest, AdvancedModeReportsALeaverEvenWhenAnotherArrivesInTheSameStep) {
    Zone(true);
    SphereCollider& first = Ball("First", kInside);
    Ball("Second", Vec3(-0.5f, 0, 0));
    SphereCollider& third = Ball("Third", kFar);
    Step(3);
    // Drops the enters of the set-up, whose order does not matter here.
    Take();
    first.GetTransform().SetPosition(kFar);
    third.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    Step();
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone enter Third", "Zone exit First"}));
}

// The ball is inside for one step, which brings an enter but no stay. A relay that noted contacts
// only on stay would never know it had been there, and the exit would be lost.
TEST_F(ContactRelayTest, AdvancedModeReportsAColliderThatLeavesBeforeItsFirstStay) {
    Zone(true);
    SphereCollider& ball = Ball("Ball", kFar);
    Step();
    ball.GetTransform().SetPosition(kInside);
    Step();
    ball.GetTransform().SetPosition(kFar);
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Zone enter Ball", "Zone exit Ball"}));
}

// The handler reads the collider's name, so the exit has to be raised before the object is gone.
// ball must not be used after the Destroy call.
TEST_F(ContactRelayTest, AdvancedModeReportsADestroyedObjectOnceWhileItStillExists) {
    Zone(true);
    SphereCollider& ball = Ball("Ball", kInside);
    Step(3);
    Take();
    world.Destroy(ball.GetObject());
    Step(3);
    EXPECT_EQ(Take(), Lines{"Zone exit Ball"});
}

// The collider goes, its object stays: deferred and immediate destruction, in both relays.
TEST_F(ContactRelayTest, AdvancedModeReportsADestroyedColliderOnceWhileItsObjectLivesOn) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        TriggerEventLauncher& zone = Zone(true);
        SphereCollider& ball = Ball("Ball", kInside);
        // Taken now because ball is gone after the destruction, while its object is still needed
        // for the clean-up.
        SceneObject& ballObject = ball.GetObject();
        Step(3);
        Take();
        if (immediate) world.DestroyImmediate(ball);
        else world.Destroy(ball);
        Step(3);
        EXPECT_EQ(Take(), Lines{"Zone exit Ball"});
        // The next pass builds a zone and a ball with the same names in the same place, so
        // leftovers would mix into its journal.
        world.DestroyImmediate(zone.GetObject());
        world.DestroyImmediate(ballObject);
        Step();
    }

    SceneObject& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    floor.AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
    // Inactive while the launcher is added, so that the flag is already set when it is first
    // enabled.
    floor.SetActive(false);
    auto* launcher = floor.AddComponent<CollisionEventLauncher>();
    launcher->m_UseAdvanceCheckForExit = true;
    floor.SetActive(true);
    Lines exits;
    // The question mark stands for a record without an object. The expected "Floor Crate" thus
    // also shows that the record still names the crate after its collider is gone.
    subscriptions += launcher->OnCollisionExitEvent.Subscribe([&exits](SceneObject& self, const Collision& c) {
        exits.push_back(self.Name() + " " + (c.object ? c.object->Name() : "?"));
    });
    SceneObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vec3(0, 1.05f, 0));
    auto* box = crate.AddComponent<BoxCollider>();
    box->SetSize(Vec3(1.0f));
    crate.AddComponent<Rigidbody>();  // falls onto the floor and rests there
    Step(30);
    // Any exit before the destruction would make the final check meaningless, so the test stops
    // here.
    ASSERT_TRUE(exits.empty());
    world.Destroy(*box);
    Step(3);
    EXPECT_EQ(exits, Lines{"Floor Crate"});
}

// Built by hand because Zone subscribes handlers. Both balls have to be counted with nobody
// listening, so that the record is complete for whoever reads it later.
TEST_F(ContactRelayTest, ContactsAreKeptWithoutSubscribers) {
    SceneObject& zone = world.CreateObject("Quiet");
    zone.AddComponent<BoxCollider>()->SetSize(Vec3(2.0f));
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.SetActive(false);
    auto* launcher = zone.AddComponent<TriggerEventLauncher>();
    launcher->m_UseAdvanceCheckForExit = true;
    zone.SetActive(true);
    Ball("A", kInside);
    Ball("B", Vec3(-0.5f, 0, 0));
    Step(3);
    EXPECT_EQ(launcher->InTouchPreviousCount(), 2u);
}

TEST_F(ContactRelayTest, CollisionRelayReportsAResterLiftedOffOnceWithTheLastRecord) {
    SceneObject& floor = world.CreateObject("Floor");
    // The floor's top is at 0 and the crate's underside starts at 0.55 - 0.5 = 0.05 above it.
    floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
    floor.SetActive(false);
    auto* launcher = floor.AddComponent<CollisionEventLauncher>();
    launcher->m_UseAdvanceCheckForExit = true;
    floor.SetActive(true);
    int stays = 0;
    Lines exits;
    subscriptions += launcher->OnCollisionStayEvent.Subscribe([&stays](SceneObject&, const Collision&) { ++stays; });
    subscriptions += launcher->OnCollisionExitEvent.Subscribe([&exits](SceneObject& self, const Collision& c) {
        exits.push_back(self.Name() + " " + (c.object ? c.object->Name() : "?") + " " + std::to_string(c.ContactCount()));
    });

    SceneObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vec3(0, 0.55f, 0));
    crate.AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
    auto* body = crate.AddComponent<Rigidbody>();  // falls onto the floor and rests there
    Step(30);
    // Of the 30 steps, up to 10 may go to the short drop and the landing.
    EXPECT_GE(stays, 20);
    EXPECT_TRUE(exits.empty());
    // Kinematic first, or the crate would fall again from its new height.
    body->SetIsKinematic(true);
    crate.GetTransform().SetPosition(Vec3(0, 5, 0));
    Step(3);
    // One exit, which still names the crate but carries no contact points: hence the 0 at the end.
    EXPECT_EQ(exits, Lines{"Floor Crate 0"});
}

}  // namespace
