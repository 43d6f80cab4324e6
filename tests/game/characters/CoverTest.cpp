// Bandits fight from cover on the shipped missions: the cycle at a cover, the coordinator's limit, reloads
// at every cover kind, standing places, forced changes, and no booking outliving its enemy or its switch.
#include "DamageFixture.h"

#include "game/characters/AICharacter.h"
#include "game/characters/AlertController.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/EnemyHiveMind.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/flow/CoverSystem.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "tests/support/StandInPlayer.h"

#include <functional>
#include <vector>

namespace damage_test {
namespace {

using namespace Dorvane::Characters::Behaviours::NPC;
using Dorvane::Characters::AICharacter;
using Dorvane::Environment::CoverSystem;
using Dorvane::Environment::Room;
using Dorvane::Testing::StandInPlayer;
using CoverType = EnemyCoverPlace::CoverType;

// What one bandit did, frame by frame.
struct Timeline {
    // Harness time of the first frame on which the bandit had reached its target; negative means
    // not yet.
    double reached = -1.0;
    std::vector<double> aimedOut;  // _aimingOutOfCover rising
    std::vector<double> bursts;    // OnFireCompleted
    std::vector<double> backIn;    // each return into the cover
    int reloads = 0;
};

// Stages a fight in a room and measures it. Fight alerts a bandit and fixes its first choice of
// place, Record then steps frames and notes when things change, and BookingsOf tells which places
// the bandit still holds. Times are taken from the harness clock, so they are simulated seconds
// and do not depend on how fast the test runs.
class CoverFixture : public DamageFixture {
protected:
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // The large default health keeps the player standing through long recordings under fire.
    StandInPlayer& PlayerAt(Room& room, int health = 100000) {
        return StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), health);
    }
    static CoverBehaviour& Cover(Character& c) { return *c.GetComponent<CoverBehaviour>(); }
    static GunAttackBehaviour& Gun(Character& c) { return *c.GetComponent<GunAttackBehaviour>(); }
    static CoverSystem& SystemOf(Room& room) { return *room.GetComponent<CoverSystem>(); }
    // The casts are unchecked: the system's cover places are taken to be EnemyCoverPlace objects.
    // An unknown name fails the test and yields the first cover, so that the caller still gets a
    // reference.
    static EnemyCoverPlace& CoverNamed(Room& room, const std::string& name) {
        for (auto* place : SystemOf(room).CoverPlaces())
            if (place->GetObject().Name() == name) return *static_cast<EnemyCoverPlace*>(place);
        ADD_FAILURE() << "no cover " << name;
        return *static_cast<EnemyCoverPlace*>(SystemOf(room).CoverPlaces().front());
    }
    // Alerted at once, its first move decided: straight into `cover` (when given) without firing first.
    void Fight(Character& bandit, EnemyCoverPlace* cover = nullptr, bool canChangeCover = false) {
        CoverBehaviour& behaviour = Cover(bandit);
        // The settings go in before the alert, because the bandit chooses its first place once it
        // is alerted.
        behaviour.m_CanChangeCover = canChangeCover;
        behaviour.m_FireFirstBeforeTakingCover = false;
        if (cover) behaviour.m_DefaultCoverPlace.Reset(cover);
        auto& alert = *bandit.GetComponent<AlertController>();
        alert.AlertEnemy();
        h.Step();
        // Repeats the choice through the setter after the first frame and before the wait for the
        // pending attack, so the first move is made with firing first switched off.
        behaviour.SetFireFirstBeforeTakingFirstCover(false);
        // Waits at most 60 frames, one simulated second, for the attack to start.
        EXPECT_TRUE(h.RunUntil([&] { return !alert.AttackPending(); }, 60)) << "the fight started";
    }
    double Now() { return h.GetTime().TimeSinceStart(); }
    // Steps `seconds`, recording `bandit`; `each` runs after every frame.
    Timeline Record(Character& bandit, double seconds, Timeline t = {}, const std::function<void()>& each = {}) {
        // Works by comparing each frame with the one before: a flag that rises or a counter that
        // grows becomes one entry. Burst times come from the gun's event instead and are stamped
        // while the frame runs.
        CoverBehaviour& cover = Cover(bandit);
        GunAttackBehaviour& gun = Gun(bandit);
        engine::Subscription fired = gun.OnFireCompleted.Subscribe([&] { t.bursts.push_back(Now()); });
        // The starting state is read before the first step, so what is already under way is not
        // logged as new. Recording a bandit that is already aiming out makes aimedOut[0] its next
        // exposure, which the long-reload test relies on.
        bool aiming = cover.IsAimingOutOfCover();
        bool reloading = gun.IsReloading();
        int inside = cover.GotInsideCoverCount();
        const double end = Now() + seconds;
        while (Now() < end) {
            h.Step();
            // Only the first arrival is kept; later moves to other places do not overwrite it.
            if (t.reached < 0.0 && cover.ReachedTarget()) t.reached = Now();
            if (cover.IsAimingOutOfCover() && !aiming) t.aimedOut.push_back(Now());
            // The count of returns is compared, not a flag, so a return is noticed even if the
            // bandit's state has moved on by the end of the frame.
            if (cover.GotInsideCoverCount() > inside) t.backIn.push_back(Now());
            if (gun.IsReloading() && !reloading) ++t.reloads;
            aiming = cover.IsAimingOutOfCover();
            reloading = gun.IsReloading();
            inside = cover.GotInsideCoverCount();
            if (each) each();
        }
        return t;
    }
    // Bandit B dead and every cover of the room taken: Bandit A can only fight from the open.
    void OnlyOpenPlacesLeft(Room& room) {
        Body("Bandit B").GetHealth()->DealDamage(100000, DamageType::Bullet);
        // Booked with no owner, so these bookings are not counted as the bandit's by BookingsOf.
        for (auto* place : SystemOf(room).CoverPlaces()) static_cast<EnemyCoverPlace*>(place)->SetAsUsed(true, nullptr);
    }
    // The places of the room that `bandit` still holds.
    static int BookingsOf(Room& room, const Character& bandit) {
        int held = 0;
        // Both tests are needed: the place must be in use, and by this bandit, since others may
        // hold places in the same room.
        for (auto* place : room.GetObject().GetComponentsInChildren<EnemyPlace>(true))
            if (place->IsInUse() && place->Character() == &bandit) ++held;
        return held;
    }
};

TEST_F(CoverFixture, ABanditHidesComesOutForOneOrTwoBurstsAndGoesBackInOnItsTimings) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    Fight(bandit, &CoverNamed(room, "Cover Crate"));
    const Timeline t = Record(bandit, 14.0);

    ASSERT_GT(t.reached, 0.0) << "it reached its cover";
    EXPECT_EQ(Cover(bandit).CurrentCover(), &CoverNamed(room, "Cover Crate"));
    // The second exposure is needed for the last interval measured below.
    ASSERT_GE(t.aimedOut.size(), 2u);
    // A third of the first draw (1.5..2.5 s) after the 0.15 s move in, then 0.5 s coming out.
    EXPECT_GE(t.aimedOut[0] - t.reached, 0.15 + 0.5 + 0.5 - 0.05);
    // The accepted window is 1.10 to 1.53 s; the 0.05 s of slack at either end is three frames at
    // 60 a second.
    EXPECT_LE(t.aimedOut[0] - t.reached, 0.15 + 2.5 / 3.0 + 0.5 + 0.05);
    ASSERT_GE(t.backIn.size(), 1u);
    int burstsOut = 0;
    double lastBurst = 0.0;
    // Counts the bursts between the first exposure and the first return. They were recorded in
    // time order, so lastBurst ends up as the latest of them.
    for (double b : t.bursts)
        if (b > t.aimedOut[0] && b < t.backIn[0]) ++burstsOut, lastBurst = b;
    EXPECT_GE(burstsOut, 1);
    EXPECT_LE(burstsOut, 2);
    EXPECT_NEAR(t.backIn[0] - lastBurst, 1.0, 0.05) << "back 1 s after its last burst";
    // Then 0.45 s back in, a fresh 1.5..2.5 s, and 0.5 s out.
    EXPECT_GE(t.aimedOut[1] - t.backIn[0], 0.45 + 1.5 + 0.5 - 0.05);
    // This wait is not cut to a third, which moves the window to 2.40 to 3.50 s.
    EXPECT_LE(t.aimedOut[1] - t.backIn[0], 0.45 + 2.5 + 0.5 + 0.05);
}

TEST_F(CoverFixture, HiddenInACrouchCoverItCannotShootAndCrouchesUntilItAimsOut) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    Fight(bandit, &CoverNamed(room, "Cover Crate"));
    CoverBehaviour& cover = Cover(bandit);
    ASSERT_TRUE(h.RunUntil([&] { return cover.ReachedTarget(); }, 600));
    EXPECT_TRUE(cover.IsCrouchingRightNow());
    EXPECT_FALSE(cover.CanShootNow());
    // Standing up goes with the start of aiming, but shooting is allowed only later, hence the
    // separate wait of up to a second below.
    ASSERT_TRUE(h.RunUntil([&] { return cover.HasStartedAiming(); }, 600));
    EXPECT_FALSE(cover.IsCrouchingRightNow());
    ASSERT_TRUE(h.RunUntil([&] { return cover.CanShootNow(); }, 60));
    EXPECT_TRUE(cover.IsAimingOutOfCover());
}

TEST_F(CoverFixture, FiringFirstItRunsToTheAimPositionFiresThenTakesCover) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    EnemyCoverPlace& left = CoverNamed(room, "Cover Left");
    CoverBehaviour& cover = Cover(bandit);
    // Set up by hand because Fight switches firing first off. The order is the same: the setting,
    // the alert, one frame, then the setter.
    cover.m_DefaultCoverPlace.Reset(&left);
    bandit.GetComponent<AlertController>()->AlertEnemy();
    h.Step();
    cover.SetFireFirstBeforeTakingFirstCover(true);
    ASSERT_TRUE(h.RunUntil([&] { return cover.ReachedTarget(); }, 60 * 10));
    // Reaching the target means the aim position here, as the bandit has not gone into its cover
    // yet.
    EXPECT_LT(glm::length(bandit.GetTransform().Position() - left.GetAimPosition()), 0.5f) << "at the aim position";
    // The flag is used up on arrival, so later rounds follow the normal cover cycle.
    EXPECT_FALSE(cover.FiresFirstBeforeTakingCover());
    EXPECT_EQ(Dorvane::LevelController::Instance()->GetComponent<EnemyHiveMind>()->ShootingCount(), 0)
        << "the first exposure is not registered";
    const Timeline t = Record(bandit, 6.0);
    ASSERT_FALSE(t.bursts.empty());
    ASSERT_FALSE(t.backIn.empty());
    EXPECT_LT(t.bursts.front(), t.backIn.front()) << "it fired before taking cover";
}

TEST_F(CoverFixture, WhileThePlayerScopesARifleNoMoreThanTwoComeOutAndTheOthersWait) {
    Load("Mission_07");
    Room& room = RoomNamed("Room 2");
    PlayerAt(room);
    auto& hive = *Dorvane::LevelController::Instance()->GetComponent<EnemyHiveMind>();
    // Both flags are set before anyone is alerted, so they are in force from the first exposure
    // on.
    hive.SetRifleEquipped(true);
    hive.SetScoping(true);
    std::vector<Character*> bandits;
    // Keeps only enemies that have a body and a CoverBehaviour, which Cover dereferences unchecked
    // further down.
    for (auto* npc : room.GetAllEnemies())
        if (auto* body = npc->GetObject().GetComponent<Character>(); body && body->GetComponent<CoverBehaviour>()) bandits.push_back(body);
    ASSERT_GE(bandits.size(), 3u);
    // The crouch-walk corner's walk-out is not gated: three bandits compete for the other covers, and
    // none comes out before taking cover (that first exposure is not gated either).
    CoverNamed(room, "Cover Corner").SetAsUsed(true, nullptr);
    h.Step();
    for (Character* b : bandits) {
        Cover(*b).m_FireFirstBeforeTakingCover = false;
        Cover(*b).SetFireFirstBeforeTakingFirstCover(false);
    }
    // A separate loop, so that the settings of all the bandits are in place before the first one
    // is alerted.
    for (Character* b : bandits) b->GetComponent<AlertController>()->AlertEnemy();
    int mostOut = 0;
    bool someoneWaited = false;
    // Used for its per-frame callback; the timeline of the first bandit is thrown away.
    Record(*bandits[0], 20.0, {}, [&] {
        int out = 0;
        for (Character* b : bandits) {
            // Only bandits at a cover count: one aiming from a standing place is not coming out of
            // anything.
            out += Cover(*b).HasCoverPlace() && Cover(*b).IsAimingOutOfCover() ? 1 : 0;
            someoneWaited = someoneWaited || Cover(*b).IsWaitingForGettingOutOfCover();
        }
        mostOut = std::max(mostOut, out);
        // Checked on every recorded frame against the coordinator's own count, while mostOut is
        // worked out from the bandits themselves, so the two must both stay within the limit.
        EXPECT_LE(hive.ShootingCount(), EnemyHiveMind::MAX_ALLOWED_SHOOTING_ENEMIES);
    });
    // Without this and the check for a waiting bandit, a fight in which nobody came out would
    // pass.
    EXPECT_GE(mostOut, 1);
    EXPECT_LE(mostOut, EnemyHiveMind::MAX_ALLOWED_SHOOTING_ENEMIES);
    EXPECT_TRUE(someoneWaited);
}

// Every cover kind reloads an empty gun on its way back and fires again.
class CoverKinds : public CoverFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoverKinds, AnEmptyGunReloadsAndFiresAgain) {
    Load("Mission_02");
    Room& room = RoomNamed("Room 2");
    PlayerAt(room);
    Character& bandit = Body(room.GetAllEnemies().front()->GetObject().Name());
    EnemyCoverPlace& place = CoverNamed(room, GetParam());
    Fight(bandit, &place);
    GunWeapon& weapon = *Gun(bandit).Weapon();
    ASSERT_TRUE(h.RunUntil([&] { return Cover(bandit).ReachedTarget(); }, 60 * 15));
    // Lowered only after arrival, so the last round is fired from the cover under test and the
    // reload belongs to it.
    weapon.CurrentAmmo = 1;
    const Timeline t = Record(bandit, 16.0);
    // Fight was called without leave to change cover, so the bandit must still be at the same
    // place.
    EXPECT_EQ(Cover(bandit).CurrentCover(), &place);
    EXPECT_GE(t.reloads, 1) << "the empty gun reloaded";
    // One round allows a single burst, so a second one is possible only after the reload.
    ASSERT_GE(t.bursts.size(), 2u) << "and fired again";
    EXPECT_GE(weapon.CurrentAmmo, 0);
}

// Each name runs as a test of its own and has to match a cover in Room 2 of Mission_02, or
// CoverNamed reports a failure.
INSTANTIATE_TEST_SUITE_P(Shipped, CoverKinds, ::testing::Values("Cover Crate", "Cover Left", "Cover Right", "Cover Corner"));

TEST_F(CoverFixture, ALongReloadDelaysTheNextExposureToReloadTimeLessSevenTenths) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    Fight(bandit, &CoverNamed(room, "Cover Crate"));
    CoverBehaviour& cover = Cover(bandit);
    // Closing the range to a single value takes the random draw out, so the interval can be
    // predicted exactly.
    cover.m_CoverDurationRange = {2.0f, 2.0f};
    GunWeapon& weapon = *Gun(bandit).Weapon();
    weapon.m_ReloadTime = 3.0f;
    // Waiting for this exposure also gets past the shortened first wait, which would not fit the
    // sum below.
    ASSERT_TRUE(h.RunUntil([&] { return cover.IsAimingOutOfCover(); }, 60 * 15));
    weapon.CurrentAmmo = 1;
    const Timeline t = Record(bandit, 9.0);
    ASSERT_GE(t.backIn.size(), 1u);
    ASSERT_GE(t.aimedOut.size(), 1u);
    // Back in (0.45 s to settle), 3 − 0.7 = 2.3 s instead of the 2 s, and 0.5 s coming out.
    EXPECT_NEAR(t.aimedOut[0] - t.backIn[0], 0.45 + 2.3 + 0.5, 0.06);
}

TEST_F(CoverFixture, ABanditThatChangesCoverMovesToAnotherFreeCoverWithAFullMagazine) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    EnemyCoverPlace& first = CoverNamed(room, "Cover Crate");
    Fight(bandit, &first, true);
    GunWeapon& weapon = *Gun(bandit).Weapon();
    ASSERT_TRUE(h.RunUntil([&] { return Cover(bandit).NextBookedCover() != nullptr; }, 60 * 30)) << "after one to three returns";
    // Kept now, because the booking is later compared with the current cover, when it may no
    // longer be the next one.
    EnemyCoverPlace* next = Cover(bandit).NextBookedCover();
    EXPECT_NE(next, &first);
    EXPECT_EQ(weapon.CurrentAmmo, weapon.m_MaxAmmo) << "the reload completes on the move";
    // Both conditions are needed, as the new cover may be current while the bandit is still on its
    // way there.
    ASSERT_TRUE(h.RunUntil([&] { return Cover(bandit).CurrentCover() == next && Cover(bandit).ReachedTarget(); }, 60 * 10));
    EXPECT_FALSE(first.IsInUse()) << "the old cover is free";
}

TEST_F(CoverFixture, AtAStandingPlaceItSettlesBeforeFiringAndMovesIntoAFreedCover) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    OnlyOpenPlacesLeft(room);
    Fight(bandit);
    CoverBehaviour& cover = Cover(bandit);
    ASSERT_TRUE(cover.HasStandingPlace());
    ASSERT_TRUE(h.RunUntil([&] { return cover.IsPlayingStandingModeChange(); }, 60 * 15)) << "arrived";
    const double arrived = Now();
    EXPECT_FALSE(cover.CanShootNow()) << "a crouch-mode change is under way";
    auto& crate = CoverNamed(room, "Cover Crate");
    // Freed only once the bandit has arrived in the open; freed earlier, the crate could have been
    // its first choice.
    crate.SetAsUsed(false, nullptr);
    Timeline t = Record(bandit, 12.0);
    ASSERT_FALSE(t.bursts.empty());
    EXPECT_GE(t.bursts.front() - arrived, 1.5) << "no burst before it settled";
    EXPECT_EQ(cover.CurrentCover(), &crate) << "after two or three bursts it took the freed cover";
    EXPECT_FALSE(cover.HasStandingPlace());
    // Exactly one: the crate is booked in its name and the open place has been handed back.
    EXPECT_EQ(BookingsOf(room, bandit), 1);
}

TEST_F(CoverFixture, ADestroyedCoverMidBurstWaitsForTheBurstAndIsNeverPickedAgain) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    EnemyCoverPlace& crate = CoverNamed(room, "Cover Crate");
    Fight(bandit, &crate);
    CoverBehaviour& cover = Cover(bandit);
    GunAttackBehaviour& gun = Gun(bandit);
    gun.Weapon()->m_BurstShotCount = {3.0f, 4.0f};  // a burst long enough to land in
    // The burst has to be running when the crate goes, since the delay until its end is what is
    // tested.
    ASSERT_TRUE(h.RunUntil([&] { return gun.IsFiring(); }, 60 * 15));
    crate.DestroyCover();
    EXPECT_EQ(cover.CurrentCover(), &crate) << "still in its burst";
    ASSERT_TRUE(h.RunUntil([&] { return !gun.IsFiring(); }, 60 * 2));
    EXPECT_FALSE(cover.IsActive) << "switched off once the burst ended";
    // Time for the behaviour to switch itself on again and settle on another place.
    h.StepSeconds(0.6);
    EXPECT_TRUE(cover.IsActive);
    EXPECT_NE(cover.CurrentCover(), &crate);
    EXPECT_TRUE(cover.HasCoverPlace() || cover.HasStandingPlace());
    // Being dropped from the system's list is what keeps the crate from being chosen again.
    EXPECT_FALSE(SystemOf(room).ContainsCover(&crate));
}

TEST_F(CoverFixture, ADestroyedStandingPlaceSendsItToAnotherPlace) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = Body("Bandit A");
    OnlyOpenPlacesLeft(room);
    std::vector<EnemyCoverPlace*> covers;
    for (auto* place : SystemOf(room).CoverPlaces()) covers.push_back(static_cast<EnemyCoverPlace*>(place));
    Fight(bandit);
    CoverBehaviour& cover = Cover(bandit);
    EnemyStandingPlace* open = cover.CurrentStandingPlace();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return cover.ReachedTarget(); }, 60 * 15));
    // Frees exactly one cover, and only after arrival, so the place the bandit must move to is
    // known in advance.
    covers.front()->SetAsUsed(false, nullptr);
    // Between bursts the move need not wait for firing to end, so 0.6 s is enough for it.
    ASSERT_TRUE(h.RunUntil([&] { return !Gun(bandit).IsFiring(); }, 60 * 3));
    open->DestroyStandingPlace();
    h.StepSeconds(0.6);
    EXPECT_EQ(cover.CurrentCover(), covers.front());
    EXPECT_FALSE(open->IsInUse());
}

// No booking outlives the enemy or its cover behaviour, whatever the moment.
struct Moment {
    // Serves as the failure message and, with its spaces removed, as the name of the test.
    const char* name;
    bool standing;  // fighting from the open place
    // Polled after each frame until it holds; the test then acts at that very moment.
    std::function<bool(const CoverBehaviour&)> reached;
};

class BookingMoments : public CoverFixture, public ::testing::WithParamInterface<Moment> {
protected:
    // Brings Bandit A to the moment under test and returns with it just reached, within 40
    // simulated seconds. Changing cover is allowed, because two of the moments depend on a next
    // place being booked.
    Character& FightAt(Room& room) {
        Character& bandit = Body("Bandit A");
        CoverBehaviour& cover = Cover(bandit);
        if (GetParam().standing) {
            OnlyOpenPlacesLeft(room);
            cover.m_PrefersStandingPosition = true;
            // A second open place to move on to.
            engine::SceneObject& spot = h.GetWorld().CreateObject("Standing Second", &SystemOf(room).GetObject());
            // Two units beside the first open place. Its parent is the room's own object, so
            // BookingsOf finds it as well.
            spot.GetTransform().SetPosition(SystemOf(room).StandingPlaces().front()->GetTransform().Position() + engine::Vec3(-2.0f, 0.0f, 0.0f));
            spot.AddComponent<EnemyStandingPlace>();
            // The new place was added after the scene had loaded, so the system has to gather its
            // places again before the fight begins.
            SystemOf(room).RefreshCover();
        }
        Fight(bandit, nullptr, true);
        EXPECT_TRUE(h.RunUntil([&] { return GetParam().reached(cover); }, 60 * 40)) << GetParam().name;
        return bandit;
    }
};

TEST_P(BookingMoments, DeathGivesEveryBookingBackAndBooksNothingAfterwards) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = FightAt(room);
    // Makes sure there is something to give back; otherwise the zero below would prove nothing.
    ASSERT_GE(BookingsOf(room, bandit), 1);
    bandit.GetHealth()->DealDamage(100000, DamageType::Bullet);
    // Read with no frame in between, so the bookings must be released by the death itself.
    EXPECT_EQ(BookingsOf(room, bandit), 0);
    h.StepSeconds(4.0);
    EXPECT_EQ(BookingsOf(room, bandit), 0) << "no step still pending books for the dead";
}

TEST_P(BookingMoments, SwitchingOffGivesEveryBookingBack) {
    Load("Mission_01");
    Room& room = RoomNamed("Room 1");
    PlayerAt(room);
    Character& bandit = FightAt(room);
    // The bandit stays alive here, so the second count also shows that a switched-off behaviour
    // does not book again by itself.
    Cover(bandit).SetCoverAsActive(false);
    EXPECT_EQ(BookingsOf(room, bandit), 0);
    h.StepSeconds(4.0);
    EXPECT_EQ(BookingsOf(room, bandit), 0);
    EXPECT_FALSE(Cover(bandit).CanShootNow());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, BookingMoments,
    ::testing::Values(Moment{"in cover", false, [](const CoverBehaviour& c) { return c.HasCoverPlace() && c.ReachedTarget(); }},
                      Moment{"a next cover booked", false, [](const CoverBehaviour& c) { return c.NextBookedCover() != nullptr; }},
                      Moment{"a next standing place booked", true,
                             [](const CoverBehaviour& c) { return c.PendingStandingPlace() != nullptr; }}),
    [](const ::testing::TestParamInfo<Moment>& param) {
        std::string name = param.param.name;
        // GoogleTest accepts only letters, digits and underscores here, and the results must
        // differ: "in cover" becomes "incover".
        std::erase(name, ' ');
        return name;
    });

TEST_F(CoverFixture, PreferringStandingPlacesForbidsCoverSettings) {
    // A bare object is enough, as only the settings are validated and no mission is needed.
    CoverBehaviour& behaviour = *h.GetWorld().CreateObject("Check").AddComponent<CoverBehaviour>();
    behaviour.m_PrefersStandingPosition = true;
    EXPECT_TRUE(behaviour.ValidationErrors().empty());
    // A single empty entry is already too much: the list itself must have no elements.
    behaviour.m_AllowedCoverPlaces.emplace_back();
    EXPECT_EQ(behaviour.ValidationErrors(), std::vector<std::string>{"AllowedCoverPlaces must be null"});
}

}  // namespace
}  // namespace damage_test
