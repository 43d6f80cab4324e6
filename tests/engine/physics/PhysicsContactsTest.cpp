/*
 * Checks which trigger and collision hooks reach which objects, in what order and how often,
 * including when colliders vanish in mid-contact. Recorder components on the objects write each
 * hook as a line of text into one journal shared by the fixture. A test changes the scene, steps
 * the world, then takes the journal and compares it with the expected lines. Since both sides
 * write to the same list, a comparison covers delivery order as well as content. Handlers set on a
 * recorder let a test destroy objects while deliveries are still under way.
 */
#include "PhysicsTestSupport.h"

#include <algorithm>
#include <functional>

namespace physics_test {
namespace {

// Writes every contact hook it receives to a journal; optional hooks let a test act inside a handler.
class ContactRecorder : public Component {
    DORVANE_OBJECT(ContactRecorder, Component)

public:
    // Null turns off the notes, but the handlers and the records list keep working.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Collider&)> onTriggerEnter;
    std::function<void(const Collision&)> onCollisionEnter;
    // Holds addresses, not copies, so a test can check that each stay passes the same object as
    // the enter did. Exits are not added.
    std::vector<const Collision*> records;

    void OnTriggerEnter(Collider& other) override {
        // Noted before the handler runs, so that exits caused by the handler appear after the
        // enter that led to them. The handler comes last because it may destroy this component's
        // own object.
        Note("trigger enter", other.Name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("trigger stay", other.Name()); }
    void OnTriggerExit(Collider& other) override { Note("trigger exit", other.Name()); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collision enter", c.object->Name());
        records.push_back(&c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision& c) override {
        Note("collision stay", c.object->Name());
        records.push_back(&c);
    }
    void OnCollisionExit(const Collision& c) override { Note("collision exit", c.object->Name()); }

private:
    void Note(const char* what, const std::string& other) {
        // Each line reads receiver, event, other: "Zone trigger enter Ball" is what the zone heard
        // about the ball.
        if (journal) journal->push_back(Name() + " " + what + " " + other);
    }
};

class PhysicsContacts : public PhysicsTest {
protected:
    // The world outlives the journal, and its teardown still sends exits.
    ~PhysicsContacts() override {
        // A destructor's body runs before the members are destroyed, so the pointers are cleared
        // while the journal still exists. Note then skips the exits that teardown sends.
        for (ContactRecorder* r : world.FindObjectsOfType<ContactRecorder>(true)) r->journal = nullptr;
    }
    ContactRecorder& Record(Collider& c) {
        // Each call adds a further recorder to the collider's object, so calling it twice for one
        // object would double its lines.
        auto* r = c.GetObject().AddComponent<ContactRecorder>();
        r->journal = &journal;
        return *r;
    }
    // A trigger zone at the origin and a kinematic ball parked far outside it.
    void MakeZoneAndBall() {
        // The zone covers -1 to 1 on each axis, so a ball moved to x = 0.5 is well inside it and
        // one at x = 10 is far out.
        zone = &Box("Zone", Vec3(0.0f), Vec3(2.0f));
        zone->SetIsTrigger(true);
        Record(*zone);
        ball = &Sphere("Ball", Vec3(10, 0, 0), 0.25f);
        // Being kinematic, the ball stays where a test puts it: neither gravity nor contacts move
        // it.
        Kinematic(*ball);
        Record(*ball);
    }
    // This changes just the transform; the contact events come with the next Step.
    void Move(Collider& c, const Vec3& p) { c.GetTransform().SetPosition(p); }
    // Hands over the lines and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsContacts, TriggerEnterStayExitOnePerStepToBothSides) {
    MakeZoneAndBall();
    Step();
    EXPECT_TRUE(Take().empty());
    Move(*ball, Vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone trigger enter Ball", "Ball trigger enter Zone"}));
    Step(2);
    // Two steps give two pairs of lines, and within each pair the zone hears before the ball.
    EXPECT_EQ(Take(), (Lines{"Zone trigger stay Ball", "Ball trigger stay Zone", "Zone trigger stay Ball",
                             "Ball trigger stay Zone"}));
    Move(*ball, Vec3(10, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone trigger exit Ball", "Ball trigger exit Zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsContacts, CollisionEnterStayExitWithTheOtherSideDescribed) {
    BoxCollider& floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Record(floor);
    SphereCollider& rock = Sphere("Rock", Vec3(0, 1.0f, 0), 0.5f);
    Rigidbody& body = Dynamic(rock);
    ContactRecorder& rockLog = Record(rock);

    int steps = 0;
    // The landing step is not fixed in advance, so the loop watches for the rock's own enter. The
    // cap of 100 turns a rock that never lands into a failure, not an endless loop.
    while (std::find(journal.begin(), journal.end(), "Rock collision enter Floor") == journal.end() && steps < 100) {
        Step();
        ++steps;
    }
    ASSERT_LT(steps, 100) << "the rock never landed";
    const Lines landed = Take();
    EXPECT_EQ(landed, (Lines{"Floor collision enter Rock", "Rock collision enter Floor"}));
    // Fatal on purpose, since the next line reads the first record. The loop ended on the landing
    // step, so no stay has been added yet.
    ASSERT_EQ(rockLog.records.size(), 1u);
    const Collision& hit = *rockLog.records.front();
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_EQ(hit.object, &floor.GetObject());
    // The record describes the other side, and the floor has a collider but no Rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, &rock);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "the normal points from the floor to the rock";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the floor comes up at the falling rock";
    EXPECT_GT(hit.impulse.y, 0.0f);

    Step(3);
    // Three steps, each with one stay per side and no second enter.
    EXPECT_EQ(Take(), (Lines{"Floor collision stay Rock", "Rock collision stay Floor", "Floor collision stay Rock",
                             "Rock collision stay Floor", "Floor collision stay Rock", "Rock collision stay Floor"}));
    // One record object per side for the whole contact.
    for (const Collision* c : rockLog.records) EXPECT_EQ(c, &hit);

    // With gravity and velocity removed, the rock stays where it is put at height 5 and cannot
    // land again, so an exit is all that may follow.
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(0.0f));
    rock.GetTransform().SetPosition(Vec3(0, 5, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"Floor collision exit Rock", "Rock collision exit Floor"}));
}

struct RemovalCase {
    const char* name;
    std::function<void(World&, SceneObject& ball, SceneObject& zone)> act;
    bool exitAtOnce;        // the exit arrives during the act rather than after the next step
    Lines expectedJournal;  // everything from the act through two more steps
};

class PhysicsContactRemoval : public PhysicsContacts, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PhysicsContactRemoval, ColliderLeavingTheSimulationInsideATriggerSendsOneExit) {
    const RemovalCase& c = GetParam();
    MakeZoneAndBall();
    Move(*ball, Vec3(0.5f, 0, 0));
    // The first step brings the enters and the second the stays. Taking them away means the
    // expected lines begin with the act itself.
    Step(2);
    Take();
    c.act(world, ball->GetObject(), zone->GetObject());
    if (c.exitAtOnce) {
        EXPECT_FALSE(journal.empty()) << "the exit should not wait for a step";
    }
    Step(2);
    // The journal is not emptied after the act, so this list holds exits sent at once as well as
    // those from the two steps. An exit sent twice would fail here.
    EXPECT_EQ(Take(), c.expectedJournal);
}

// When just the collider is disabled or destroyed, its object lives on and still hears its own
// exit. When the whole object is deactivated or destroyed it hears nothing, and one line remains
// for the other side.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsContactRemoval,
    ::testing::Values(
        RemovalCase{"BallColliderDisabled",
                    [](World&, SceneObject& b, SceneObject&) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
                    false, Lines{"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        RemovalCase{"BallDeactivated", [](World&, SceneObject& b, SceneObject&) { b.SetActive(false); }, false,
                    Lines{"Zone trigger exit Ball"}},
        RemovalCase{"BallDestroyedAtOnce", [](World& w, SceneObject& b, SceneObject&) { w.DestroyImmediate(b); }, true,
                    Lines{"Zone trigger exit Ball"}},
        RemovalCase{"BallColliderDestroyedAtOnce",
                    [](World& w, SceneObject& b, SceneObject&) { w.DestroyImmediate(*b.GetComponent<SphereCollider>()); },
                    true, Lines{"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        RemovalCase{"ZoneDeactivated", [](World&, SceneObject&, SceneObject& z) { z.SetActive(false); }, false,
                    Lines{"Ball trigger exit Zone"}}),
    CaseName());

// A bullet fast enough to cross its target within one step and striking it off centre: the continuous
// sweep stops it at the target, the solver turns it aside, and the step ends with the two apart again.
// The strike is still a collision on both sides (a bullet grazing a bandit's arm hits the arm).
TEST_F(PhysicsContacts, AFastBodyThatGrazesATargetWithinOneStepSendsTheCollision) {
    // The radii add up to 0.2 + 0.02 = 0.22, so an offset of 0.18 is still a hit, though close to
    // the edge.
    for (const float offCentre : {0.0f, 0.1f, 0.18f}) {
        SCOPED_TRACE(offCentre);
        // Destroying the previous pair can leave exits behind, which must not mix with this round.
        journal.clear();
        Collider& target = Sphere("Target", Vec3(offCentre, 0, 3), 0.2f);
        Kinematic(target);
        Record(target);
        SphereCollider& bullet = Sphere("Bullet", Vec3(0.0f), 0.02f);
        Rigidbody& body = Dynamic(bullet, 0.01f, false);
        body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        Record(bullet);
        body.SetVelocity(Vec3(0, 0, 400));  // 8 units per step, the target 3 ahead
        Step(3);
        // Searches for the enter instead of comparing the whole list, because the stays and exits
        // that follow depend on how the solver parts the two.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "Target collision enter Bullet"), journal.end()) << ::testing::PrintToString(journal);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "Bullet collision enter Target"), journal.end());
        world.Destroy(target.GetObject());
        world.Destroy(bullet.GetObject());
        // Destroy takes effect at the end of a frame, so this step removes the old pair before the
        // next round creates objects with the same names.
        Step();
    }
}

TEST_F(PhysicsContacts, DeferredDestroySendsTheExitWhenTheObjectGoes) {
    MakeZoneAndBall();
    Move(*ball, Vec3(0.5f, 0, 0));
    Step(2);
    Take();
    // The ball is gone by the time its contact ends, so the zone alone hears the exit.
    world.Destroy(ball->GetObject());
    Step();  // the frame's step still sees the ball; the destroy at the frame's end sends the exit
    EXPECT_EQ(Take(), (Lines{"Zone trigger stay Ball", "Ball trigger stay Zone", "Zone trigger exit Ball"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsContacts, HandlerDestroyingTheOtherObjectStopsItsDeliveries) {
    MakeZoneAndBall();
    // Fetched before the second recorder is added, so this is certain to be the one
    // MakeZoneAndBall made.
    ContactRecorder& first = *zone->GetObject().GetComponent<ContactRecorder>();
    // Both recorders write under the object's name, so their lines look alike. The expected list
    // has one enter but two exits: the second recorder is told of the end without having heard the
    // start.
    ContactRecorder& second = *zone->GetObject().AddComponent<ContactRecorder>();
    second.journal = &journal;
    first.onTriggerEnter = [this](Collider& other) { world.DestroyImmediate(other.GetObject()); };
    Move(*ball, Vec3(0.5f, 0, 0));
    Step();
    // The zone's first handler destroys the ball: its exit goes out at once, the zone's second handler
    // and the ball itself hear nothing more of the dead ball.
    EXPECT_EQ(Take(), (Lines{"Zone trigger enter Ball", "Zone trigger exit Ball", "Zone trigger exit Ball"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsContacts, HandlerDestroyingItsOwnObjectEndsTheRecord) {
    MakeZoneAndBall();
    // The zone is served before the ball, so its enter is already noted when this handler runs.
    // The ball then disappears during its own delivery and gets no exit.
    ball->GetObject().GetComponent<ContactRecorder>()->onTriggerEnter = [this](Collider&) {
        world.DestroyImmediate(ball->GetObject());
    };
    Move(*ball, Vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone trigger enter Ball", "Ball trigger enter Zone", "Zone trigger exit Ball"}));
    // A further step shows that the destroyed ball left no contact behind that could send a stay
    // or another exit.
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsContacts, CollisionHandlerMayDestroyBothSides) {
    BoxCollider& floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    // Here c.collider is the rock. It goes first so that the floor is still there to hear the
    // exit. The floor is then reached through the captured reference, not through c, whose contact
    // has already ended.
    Record(floor).onCollisionEnter = [this, &floor](const Collision& c) {
        world.DestroyImmediate(c.collider->GetObject());
        world.DestroyImmediate(floor.GetObject());
    };
    // The rock's underside starts 0.1 above the floor, so it lands well within the 20 steps.
    SphereCollider& rock = Sphere("Rock", Vec3(0, 0.6f, 0), 0.5f);
    Dynamic(rock);
    Record(rock);
    Step(20);
    // Destroying the rock ends the contact at once; the floor hears that before it goes too.
    EXPECT_EQ(Take(), (Lines{"Floor collision enter Rock", "Floor collision exit Rock"}));
    // An empty world shows that both colliders were really removed, though the contact was being
    // delivered at the time.
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsContacts, ContactsReachTheBodyObjectOfAChildCollider) {
    // The body and the recorder sit on the parent and the shape on the child, so a line from Car
    // shows that the hook went to the body's object and not to the collider's.
    SceneObject& car = Object("Car", Vec3(10, 0, 0));
    SceneObject& bumper = world.CreateObject("Bumper", &car);
    auto* shape = bumper.AddComponent<BoxCollider>();
    car.AddComponent<Rigidbody>()->SetIsKinematic(true);
    car.AddComponent<ContactRecorder>()->journal = &journal;
    zone = &Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->SetIsTrigger(true);
    // One step with the car outside the zone sets everything up first, so the enter comes from the
    // move below.
    Step();
    car.GetTransform().SetPosition(Vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(shape->AttachedRigidbody(), car.GetComponent<Rigidbody>());
    // The zone has no recorder in this test, so the car's line stands alone.
    EXPECT_EQ(Take(), (Lines{"Car trigger enter Zone"}));
}

struct FilterCase {
    const char* name;
    std::function<void(PhysicsWorld&, Collider& zone, Collider& ball)> configure;
    // Whether a single step with the ball inside the zone should report anything at all.
    bool contact;
};

class PhysicsContactFilter : public PhysicsContacts, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PhysicsContactFilter, LayersAndIgnoredPairsDecideWhetherObjectsMeet) {
    MakeZoneAndBall();
    // Two distinct layers let a case switch off exactly this pair, or a pair that shares just one
    // of them.
    zone->GetObject().SetLayer(8);
    ball->GetObject().SetLayer(9);
    // Runs while the ball is still parked outside, so the filter is in place before the two first
    // overlap.
    GetParam().configure(physics, *zone, *ball);
    Move(*ball, Vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(!Take().empty(), GetParam().contact);
}

// LayersApart names the layers as 9, 8 although the zone has 8 and the ball 9, so the order must
// not matter. OtherLayersApart turns off 8 with 10, which must leave 8 with 9 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsContactFilter,
    ::testing::Values(FilterCase{"Default", [](PhysicsWorld&, Collider&, Collider&) {}, true},
                      FilterCase{"LayersApart", [](PhysicsWorld& p, Collider&, Collider&) { p.SetLayerCollision(9, 8, false); },
                                 false},
                      FilterCase{"OtherLayersApart",
                                 [](PhysicsWorld& p, Collider&, Collider&) { p.SetLayerCollision(8, 10, false); }, true},
                      FilterCase{"PairIgnored", [](PhysicsWorld& p, Collider& z, Collider& b) { p.IgnoreCollision(z, b); },
                                 false},
                      FilterCase{"PairIgnoredThenRestored",
                                 [](PhysicsWorld& p, Collider& z, Collider& b) {
                                     p.IgnoreCollision(z, b);
                                     // Passing false lifts the ignore set on the line above, so
                                     // the pair must meet as in the default case.
                                     p.IgnoreCollision(z, b, false);
                                 },
                                 true}),
    CaseName());

TEST_F(PhysicsContacts, StaticTriggerDoesNotReportStaticColliders) {
    MakeZoneAndBall();
    // The crate lies wholly inside the zone, and neither has a Rigidbody. The ball stays parked at
    // x = 10, so any line could come only from the crate and the zone.
    Box("Crate", Vec3(0.5f, 0, 0), Vec3(0.5f));
    // The zone already has a recorder, so with this one a report to either side would be noticed.
    Record(*world.FindByName("Crate")->GetComponent<BoxCollider>());
    Step(2);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace physics_test
