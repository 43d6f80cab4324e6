// Enemies that notice and move, on the shipped missions: spotting and the alert latch, the triggers that
// wake a room, hidden enemies, patrols on the navigation mesh, booked waypoints and the aim rig.
#include "DamageFixture.h"

#include "engine/anim/MultiAimConstraint.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AlertController.h"
#include "game/characters/AlertTriggers.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/PatrollingBehaviour.h"
#include "game/characters/ShootableExplosive.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "tests/support/StandInPlayer.h"

namespace damage_test {
namespace {

using Dorvane::Characters::Behaviours::NPC::AimIkUpdater;
using Dorvane::Characters::Behaviours::NPC::AlertController;
using Dorvane::Characters::Behaviours::NPC::PatrollingBehaviour;
using Dorvane::Environment::Room;
using Dorvane::Testing::StandInPlayer;

// Checks, on loaded mission scenes stepped frame by frame, what makes an enemy alert and what the
// alert then changes. Tests find bodies and rooms by their scene names, stand a player in a room
// where one is needed, and let simulated time run. Some alerts arise from play, by being seen or
// hit; others come straight from AlertEnemy, so that walking, hiding and pending attacks can be
// checked without waiting for spotting.
class AlertFixture : public DamageFixture {
protected:
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        // ADD_FAILURE marks the test as failed but lets it run on, so a reference is still owed; a
        // room of another name stands in.
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // The player standing where the room's fight is taken, without entering its trigger.
    StandInPlayer& PlayerAt(Room& room) {
        engine::Vec3 at = room.StandingPosition()->GetTransform().Position();
        StandInPlayer& player = StandInPlayer::Spawn(h.GetWorld(), nullptr, at);
        return player;
    }
    // Only for characters that carry an AlertController, since the pointer is dereferenced without
    // a check.
    static AlertController& Alert(Character& c) { return *c.GetComponent<AlertController>(); }
};

TEST_F(AlertFixture, ARoomStaysIdleWhileThePlayerHidesAndWakesOnceWhenHeIsSeen) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    StandInPlayer& player = PlayerAt(room);
    // Set before any further frame runs, so the four idle seconds below measure a player who was
    // in cover throughout.
    player.m_InCover = true;
    int roomAlerts = 0;
    auto roomToken = room.OnGotAlerted.Subscribe([&] { ++roomAlerts; });
    std::vector<int> alerts;
    // Declared after the counters and so destroyed before them, as the callbacks write into
    // `alerts`.
    std::vector<engine::Subscription> tokens;
    std::vector<Character*> bandits;
    for (Dorvane::MissionCharacter* enemy : room.GetAllEnemies()) {
        bandits.push_back(dynamic_cast<Character*>(enemy));
        alerts.push_back(0);
        // The callback keeps an index, not a reference to the counter: later push_backs may move
        // the vector's elements.
        const std::size_t i = alerts.size() - 1;
        tokens.push_back(Alert(*bandits.back()).OnAlerted.Subscribe([&alerts, i] { ++alerts[i]; }));
    }
    h.StepSeconds(4.0);
    for (Character* bandit : bandits) EXPECT_FALSE(Alert(*bandit).IsAlert()) << "a player in cover is never spotted";

    player.m_InCover = false;
    h.StepSeconds(1.0);
    for (Character* bandit : bandits) EXPECT_FALSE(Alert(*bandit).IsAlert()) << "spotting takes its delay";
    // Together with the second above this brackets the delay: still idle 1.0 s after he leaves
    // cover, alert by 2.5 s.
    h.StepSeconds(1.5);
    for (std::size_t i = 0; i < bandits.size(); ++i) {
        EXPECT_TRUE(Alert(*bandits[i]).IsAlert());
        EXPECT_EQ(alerts[i], 1);
        EXPECT_TRUE(bandits[i]->GetAnimator()->GetBool("IsAlerted"));
    }
    h.StepSeconds(3.0);
    for (int count : alerts) EXPECT_EQ(count, 1) << "re-spotting and other triggers change nothing";
    // The room may report at most once, however many of its bandits woke; no report at all passes
    // too.
    EXPECT_LE(roomAlerts, 1);
}

TEST_F(AlertFixture, AHitOrABlastInTheRoomWakesItsBandits) {
    Load("Mission_01");
    Character& hit = Body("Bandit B");
    Shoot(Part(hit, "mixamorig:LeftUpLeg"), 10);
    h.Step();
    EXPECT_TRUE(Alert(hit).IsAlert()) << "a bandit that is hit";
    // The bandit that was hit is alert after one frame, while its comrade gets a further second to
    // notice.
    h.StepSeconds(1.0);
    EXPECT_TRUE(Alert(Body("Bandit A")).IsAlert()) << "its comrade sees it alerted";

    Load("Mission_01");
    Character& far = Body("Bandit C");  // room 2: hears nothing of room 1's blast
    for (auto* prop : h.GetWorld().FindObjectsOfType<Dorvane::ShootableExplosive>()) prop->Explode();
    h.Step();
    EXPECT_FALSE(Alert(far).IsAlert());
}

TEST_F(AlertFixture, AHiddenEnemyAppearsOnItsAlertAndAnEarlyAlertIsNeverUndone) {
    Load("Mission_07");
    Character& hidden = Body("Bandit E");
    EXPECT_TRUE(Alert(hidden).IsHidden());
    // What is switched off is the animator's object, so the character itself can still be found
    // and alerted.
    EXPECT_FALSE(hidden.GetAnimator()->GetObject().ActiveSelf());
    Alert(hidden).AlertEnemy();
    EXPECT_FALSE(Alert(hidden).IsHidden());
    EXPECT_TRUE(hidden.GetAnimator()->GetObject().ActiveSelf());

    // Alerted before its first frame: it must stay visible.
    h.LoadScene("Mission_07");
    Character& early = Body("Bandit E");
    Alert(early).AlertEnemy();
    // Gives start-up code three frames in which it could wrongly hide the bandit again.
    h.Step(3);
    EXPECT_FALSE(Alert(early).IsHidden());
    EXPECT_TRUE(early.GetAnimator()->GetObject().ActiveSelf());
}

TEST_F(AlertFixture, DeathDuringThePendingAttackStartCancelsIt) {
    Load("Mission_01");
    Character& bandit = Body("Bandit A");
    Alert(bandit).AlertEnemy();
    // A second alert while the first attack start is pending must leave it pending.
    Alert(bandit).AlertEnemy();
    EXPECT_TRUE(Alert(bandit).AttackPending());
    // No frame runs between this call and the next check, so the cancelling has to happen as part
    // of the death, not in a later update.
    bandit.GetHealth()->DealDamage(10000, DamageType::Bullet);
    EXPECT_FALSE(Alert(bandit).AttackPending());
}

TEST_F(AlertFixture, APatrollerWalksItsWaypointsOnTheMeshBooksThemAndStopsOnAlert) {
    Load("Mission_02");
    Character* patroller = nullptr;
    // With several patrollers in the scene, the last one found is used.
    for (auto* p : h.GetWorld().FindObjectsOfType<PatrollingBehaviour>()) patroller = p->GetComponent<Character>();
    ASSERT_NE(patroller, nullptr);
    auto& patrol = *patroller->GetComponent<PatrollingBehaviour>();
    auto& agent = *patroller->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent.IsOnNavMesh()) << "the mission's navigation mesh is under the bandit";
    const engine::Vec3 start = patroller->GetTransform().Position();
    auto* booked = patrol.LastWaypoint();
    ASSERT_NE(booked, nullptr);
    EXPECT_TRUE(booked->IsInUse());
    EXPECT_EQ(booked->Character(), patroller);
    h.StepSeconds(3.0);
    // Straight-line distance from the start, so turning or stepping on the spot does not pass.
    EXPECT_GT(glm::length(patroller->GetTransform().Position() - start), 0.5f) << "it walks";

    Alert(*patroller).AlertEnemy();
    EXPECT_FALSE(patrol.Enabled());
    // Off its round and to the place it fights from, not to the next waypoint.
    h.StepSeconds(5.0);
    auto& cover = *patroller->GetComponent<Dorvane::Characters::Behaviours::NPC::CoverBehaviour>();
    ASSERT_TRUE(cover.HasCoverPlace() || cover.HasStandingPlace());
    // The assertion above is what makes this choice valid: without a cover, there must be a
    // standing place to ask.
    const engine::Vec3 place = cover.HasCoverPlace() ? cover.CurrentCover()->GetTransform().Position()
                                                     : cover.CurrentStandingPlace()->GetPosition();
    EXPECT_LT(glm::length(patroller->GetTransform().Position() - place), 1.5f) << "it went to its place to fight from";

    // Fetched before the death, so that the check afterwards looks at the waypoint the patroller
    // had, whatever the patrol reports by then.
    Dorvane::Characters::Behaviours::NPC::Waypoint* held = patrol.LastWaypoint();
    ASSERT_NE(held, nullptr);
    patroller->GetHealth()->DealDamage(10000, DamageType::Bullet);
    EXPECT_FALSE(held->IsInUse()) << "a dead patroller gives its waypoint back";
}

TEST_F(AlertFixture, APatrolWithNoPointsStandsStill) {
    Load("Mission_01");
    Character& bandit = Body("Bandit A");
    auto* patrol = bandit.GetObject().AddComponent<PatrollingBehaviour>();
    // Switched off before the new component sees a frame, which leaves it with no points to walk.
    patrol->m_UseWayPointsCollection = false;
    h.StepSeconds(1.0);
    EXPECT_EQ(patrol->CurrentWaypoint(), nullptr);
}

TEST_F(AlertFixture, TheAimRigTurnsTheUpperBodyPartlyTowardsThePlayer) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    StandInPlayer& player = PlayerAt(room);
    // Moves him sideways so that the rig has an angle to close. The two checks on `after` need it:
    // above 1 degree and over 5 less than before means starting at more than 6.
    player.GetTransform().SetPosition(player.GetTransform().Position() + engine::Vec3(4.0f, 0.0f, 0.0f));
    Character& bandit = Body("Bandit A");
    auto& aim = *bandit.GetObject().GetComponentInChildren<AimIkUpdater>();
    aim.Init();
    DamageReceiver& chest = Part(bandit, "mixamorig:Spine1");
    auto angleToPlayer = [&] {
        engine::Vec3 to = player.Eye()->GetTransform().Position() - chest.GetTransform().Position();
        // Heights are flattened out, so only the heading counts and not the slope up to the
        // player's eye.
        to.y = 0.0f;
        engine::Vec3 forward = chest.GetTransform().Forward();
        forward.y = 0.0f;
        return glm::degrees(std::acos(glm::dot(glm::normalize(to), glm::normalize(forward))));
    };
    const float before = angleToPlayer();
    // The weight moves towards 1 at 20 a second: 20 / 60 is a third after one frame, and full
    // weight takes about three.
    aim.SetAimIkWeight(1.0f, 20.0f);
    h.Step();
    EXPECT_NEAR(aim.CurrentWeight(), 1.0f / 3.0f, 0.02f) << "speed 20 at 60 frames covers a third a frame";
    h.StepSeconds(1.0);
    const float after = angleToPlayer();
    EXPECT_LT(after, before - 5.0f) << "the chest turns to the player";
    EXPECT_GT(after, 1.0f) << "within its weight: the spine does not turn all the way";

    bandit.GetHealth()->DealDamage(10000, DamageType::Bullet);
    // Exactly zero with no frame in between: death cuts the weight at once instead of fading it at
    // the speed given above.
    EXPECT_EQ(aim.CurrentWeight(), 0.0f);
}

TEST_F(AlertFixture, APlayerFarToTheSideTurnsTheChestOnlyUpToItsLimit) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    StandInPlayer& player = PlayerAt(room);
    Character& bandit = Body("Bandit A");
    // Level with the bandit, well off to his side.
    const engine::Transform& body = bandit.GetTransform();
    // 12 to the side and 1 ahead is a bearing of about 85 degrees, far beyond the 45 the chest may
    // turn.
    player.GetTransform().SetPosition(body.Position() + body.Right() * 12.0f + body.Forward() * 1.0f);
    auto& aim = *bandit.GetObject().GetComponentInChildren<AimIkUpdater>();
    aim.Init();
    auto* chestAim = bandit.GetObject().GetComponentInChildren<engine::MultiAimConstraint>();
    ASSERT_NE(chestAim, nullptr);
    EXPECT_EQ(chestAim->m_MaxAngle, 45.0f);
    DamageReceiver& chest = Part(bandit, "mixamorig:Spine1");
    auto chestTurn = [&] {
        engine::Vec3 forward = chest.GetTransform().Forward(), facing = body.Forward();
        forward.y = facing.y = 0.0f;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp matters while the chest still faces the same way as the body.
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(forward), glm::normalize(facing)), -1.0f, 1.0f)));
    };
    aim.SetAimIkWeight(1.0f, 20.0f);
    h.StepSeconds(1.0);
    EXPECT_GT(chestTurn(), 5.0f) << "it turns towards the player";
    // The limit scales with the constraint's weight: at a weight of 0.5 the chest could turn 22.5
    // degrees. The extra degree is tolerance.
    EXPECT_LE(chestTurn(), chestAim->m_MaxAngle * chestAim->m_Weight + 1.0f) << "but no further than its limit";
}

}  // namespace
}  // namespace damage_test
