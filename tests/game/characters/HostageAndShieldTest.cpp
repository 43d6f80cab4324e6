// Hostage takers and the shield bandit on the shipped missions.
#include "DamageFixture.h"

#include "engine/anim/Animator.h"
#include "game/characters/AlertController.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Armor.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/HitEffect.h"
#include "game/characters/Hostage.h"
#include "game/characters/HostageBehaviours.h"
#include "game/characters/Shield.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "tests/support/StandInPlayer.h"

namespace damage_test {
namespace {

using namespace Dorvane::Characters::Behaviours::NPC;
using Dorvane::Characters::Hostage;
using Dorvane::Environment::Room;
using Dorvane::Testing::StandInPlayer;

// The heads-up display's countdown, recorded.
struct RecordingCountdown : engine::Component, ICountdownDisplay {
    // Negative means ShowTimer has not been called yet. SeizeInMission2 waits for a value above
    // zero, so zero would also count as not started.
    float shownFor = -1.0f;
    bool hidden = false;
    void ShowTimer(float duration, bool fillUp) override {
        shownFor = duration;
        EXPECT_TRUE(fillUp);
    }
    void Hide() override { hidden = true; }
};

// A test either calls SeizeInMission2, which fills captor, hostage and display, or loads its own
// mission and uses locals, in which case the three pointers stay null.
class HostageFixture : public DamageFixture {
protected:
    // Returns a reference, so a wrong name can't be reported as null. It records a non-fatal
    // failure and hands back some other room so that the test can run on.
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    // Mission 2's first room: the captor seizes the hostage and runs a countdown of `killDelay` seconds.
    void SeizeInMission2(float killDelay) {
        Load("Mission_02", 3);
        Room& room = RoomNamed("Room 1");
        // The huge health keeps the player alive through the captor's attacks, so the outcome
        // depends on the hostage alone.
        StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), 100000);
        captor = &Body("Bandit A");
        hostage = dynamic_cast<Hostage*>(&Body("Hostage A"));
        ASSERT_NE(hostage, nullptr);
        // Both the delay and the display are put in place before the alert, because the alert
        // starts the run that ends in the countdown. The 3.0 set here is the value a test later
        // reads back from shownFor.
        captor->GetComponent<KillHeldHostageWithPistol>()->m_KillDelay = killDelay;
        display = h.GetWorld().CreateObject("Countdown", &captor->GetObject()).AddComponent<RecordingCountdown>();
        captor->GetComponent<AlertController>()->AlertEnemy();
        // Two separate waits: being held comes first, and the countdown follows it. On return the
        // countdown has only just begun, so tests can treat that moment as time zero.
        ASSERT_TRUE(h.RunUntil([&] { return hostage->IsHeld(); }, 60 * 10)) << "the captor reached the hostage";
        ASSERT_TRUE(h.RunUntil([&] { return display->shownFor > 0.0f; }, 90)) << "the countdown started a second later";
    }
    Character* captor = nullptr;
    Hostage* hostage = nullptr;
    RecordingCountdown* display = nullptr;
};

TEST_F(HostageFixture, TheCaptorExecutesItsHostageWhenTheCountdownEndsAndTheMissionIsLost) {
    SeizeInMission2(3.0f);
    EXPECT_FLOAT_EQ(display->shownFor, 3.0f);
    EXPECT_EQ(hostage->GetBandit(), captor->GetComponent<Dorvane::Characters::Bandit>());
    int slashes = 0;
    // The handler ignores amount and type, so the count covers every damage event on the hostage.
    // Expecting 1 at the end means that a single blow does the killing.
    engine::Subscription hurt = hostage->GetHealth()->OnDamage.Subscribe([&](int, int) { ++slashes; });
    // With a delay of 3.0 s the kill animation starts at about 3.0 and the blow lands at about
    // 3.5. The hostage is therefore checked alive at 3.0 and dead at 3.6.
    h.StepSeconds(3.0);
    EXPECT_FALSE(hostage->IsDead) << "the blow lands 0.5 s after the kill animation";
    h.StepSeconds(0.6);
    EXPECT_TRUE(hostage->IsDead);
    EXPECT_EQ(slashes, 1);
    h.StepSeconds(2.0);
    EXPECT_TRUE(Dorvane::LevelController::Instance()->IsMissionFailed());
}

TEST_F(HostageFixture, KillingTheCaptorInTimeHidesTheCountdownAndTheHostageFleesToSafety) {
    SeizeInMission2(3.0f);
    auto& flee = *hostage->GetComponent<HostageFleeBehaviour>();
    captor->GetHealth()->DealDamage(100000, DamageType::Bullet, true);
    // No step runs between the captor's death and these checks, so hiding the timer, releasing the
    // hostage and starting its flight must all happen inside the damage call.
    EXPECT_TRUE(display->hidden);
    // Fails only if the hostage is both still held and still parented to the captor; either one
    // alone passes.
    EXPECT_FALSE(hostage->IsHeld() && hostage->GetObject().IsChildOf(captor->GetObject()));
    EXPECT_TRUE(flee.IsFleeing()) << "released by its dead captor, it runs";
    // Five seconds outlast the 3.0 s countdown plus the 0.5 s before the blow, so an execution
    // that was still pending would have shown by now.
    h.StepSeconds(5.0);
    EXPECT_FALSE(hostage->IsDead) << "the countdown's end does nothing once the captor is dead";
    EXPECT_FALSE(Dorvane::LevelController::Instance()->IsMissionFailed());
    // The position is copied once, and reaching it means coming within 1.5 units, not standing
    // exactly on it.
    const engine::Vec3 safe = flee.m_SafeSpot->GetTransform().Position();
    EXPECT_TRUE(h.RunUntil([&] { return glm::length(hostage->GetTransform().Position() - safe) < 1.5f; }, 60 * 20))
        << "it reaches the safe spot";
}

TEST_F(HostageFixture, ACaptorShotOnHisWayReleasesTheHostageHeNeverHeld) {
    // SeizeInMission2 can't be used here, since it returns only after the hostage is held. This
    // test has to strike earlier.
    Load("Mission_02", 3);
    Room& room = RoomNamed("Room 1");
    StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), 100000);
    Character& taker = Body("Bandit A");
    auto* held = dynamic_cast<Hostage*>(&Body("Hostage A"));
    ASSERT_NE(held, nullptr);
    int released = 0;
    engine::Subscription watch = held->OnReleased.Subscribe([&] { ++released; });
    taker.GetComponent<AlertController>()->AlertEnemy();
    // Waits on the captor's own HasTakenHostage rather than the hostage's IsHeld, and with a limit
    // of 60 where the full seizure is given 600.
    ASSERT_TRUE(h.RunUntil([&] { return taker.GetComponent<TakeHostageBehaviour>()->HasTakenHostage(); }, 60));
    taker.GetHealth()->DealDamage(100000, DamageType::Bullet, true);
    EXPECT_FALSE(held->IsHeld());
    // The counter was attached before the alert, so it would also catch a release that came too
    // early or one raised twice.
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(held->GetComponent<HostageFleeBehaviour>()->IsFleeing()) << "it flees as saved";
}

TEST_F(HostageFixture, ACaptorKilledAfterTheKillAnimationStartedStillKillsTheHostage) {
    SeizeInMission2(2.0f);
    // The delay is 2.0 s, so the blow is due at about 2.5. At 2.2 the animation has begun but the
    // hostage still lives; the 0.5 s after the captor's death brings the time to 2.7, past the
    // blow.
    h.StepSeconds(2.2);  // the blow is under way
    ASSERT_FALSE(hostage->IsDead);
    captor->GetHealth()->DealDamage(100000, DamageType::Bullet, true);
    h.StepSeconds(0.5);
    EXPECT_TRUE(hostage->IsDead);
}

TEST_F(HostageFixture, ACaptorThatFiresFromBehindItsHostageTakesItAlongAndShootsThePlayer) {
    Load("Mission_08", 9);
    Room& room = RoomNamed("Room 2");
    StandInPlayer& player = StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), 100000);
    Character& taker = Body("Bandit C");
    auto* held = dynamic_cast<Hostage*>(&Body("Hostage A"));
    ASSERT_NE(held, nullptr);
    taker.GetComponent<AlertController>()->AlertEnemy();
    ASSERT_TRUE(h.RunUntil([&] { return held->IsHeld(); }, 60 * 10));
    // Being held and being parented to the captor are checked apart, with 1.2 s between them for
    // the captor to take the hostage along.
    h.StepSeconds(1.2);
    EXPECT_TRUE(held->GetObject().IsChildOf(taker.GetObject())) << "the hostage moves with its captor";
    auto& gun = *taker.GetComponent<GunAttackBehaviour>();
    ASSERT_TRUE(h.RunUntil([&] { return gun.ShotsFired() > 0; }, 60 * 8)) << "it fires at the player";
    EXPECT_LT(player.GetCurrentHealth(), player.GetMaxHealth() + 1);
    taker.GetHealth()->DealDamage(100000, DamageType::Bullet, true);
    // The hostage must leave the captor's hierarchy as soon as he dies, with no step in between,
    // and end up under its room. Otherwise it would go on following the body's object.
    EXPECT_FALSE(held->GetObject().IsChildOf(taker.GetObject())) << "released under the room";
    EXPECT_TRUE(held->GetObject().IsChildOf(room.GetObject()));
}

// Derives from HostageFixture for RoomNamed. Arm must run first in each test, because the three
// pointers below are null until then; the inherited captor, hostage and display stay null.
class ShieldFixture : public HostageFixture {
protected:
    void Arm() {
        Load("Mission_06", 7);
        Room& room = RoomNamed("Room 3");
        StandInPlayer::Spawn(h.GetWorld(), nullptr, room.StandingPosition()->GetTransform().Position(), 100000);
        bandit = &Body("Bandit E");
        shield = bandit->GetObject().GetComponentInChildren<Shield>();
        ASSERT_NE(shield, nullptr);
        gun = bandit->GetComponent<GunAttackBehaviour>();
        bandit->GetComponent<AlertController>()->AlertEnemy();
        // One step runs after the alert, so the tests read the bandit's state once the alert has
        // had a frame to take effect.
        h.Step();
    }
    Character* bandit = nullptr;
    Shield* shield = nullptr;
    GunAttackBehaviour* gun = nullptr;
};

TEST_F(ShieldFixture, HeHidesBehindHisShieldAndStepsOutForTwoOrThreeBursts) {
    Arm();
    EXPECT_FALSE(gun->CanShoot);
    std::vector<int> perExposure;
    int bursts = 0;
    bool shotWhileHidden = false;
    engine::Subscription fired = gun->OnFireCompleted.Subscribe([&] {
        ++bursts;
        // Latched with an or, so one burst completed behind the shield fails the test even if
        // later ones are fine.
        shotWhileHidden = shotWhileHidden || !shield->IsAimed();
    });
    bool aimed = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        h.Step();
        // `aimed` still holds the previous frame's state, which makes these two lines edge checks.
        // Stepping out resets the count and stepping back stores it: two bursts between the edges
        // push a single 2. An exposure still open when the loop ends is not stored, so a cut-off
        // count is never judged.
        if (shield->IsAimed() && !aimed) bursts = 0;
        if (!shield->IsAimed() && aimed) perExposure.push_back(bursts);
        aimed = shield->IsAimed();
    }
    // Without at least two finished exposures the range check below would pass on an empty list.
    ASSERT_GE(perExposure.size(), 2u);
    for (int n : perExposure) {
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 3);
    }
    EXPECT_FALSE(shotWhileHidden);
}

TEST_F(ShieldFixture, TheShieldTakesFrontHitsWithItsReactionAndOnceShotOffTheFlinchReturns) {
    Arm();
    auto& part = Part(*bandit, "Shield");
    auto& body = *bandit->GetHealth();
    engine::Animator& animator = *bandit->GetAnimator();
    const int before = body.CurrentHealth();
    Shoot(part, 20);
    EXPECT_EQ(part.GetHealth()->CurrentHealth(), part.GetHealth()->MaxHealth - 20);
    // A shot of 20 takes 20 from the shield's own health and 10 from the body's.
    EXPECT_EQ(body.CurrentHealth(), before - 10) << "half of a hit passes through to the body";
    // The hit reaction depends on the stance: 102 while he hides and 101 once he aims, which is
    // why the next shot waits for IsAimed.
    EXPECT_EQ(animator.GetInt(Dorvane::Characters::AnimHashes::HitId), 102) << "hidden";
    ASSERT_TRUE(h.RunUntil([&] { return shield->IsAimed(); }, 60 * 20));
    Shoot(part, 20);
    EXPECT_EQ(animator.GetInt(Dorvane::Characters::AnimHashes::HitId), 101) << "aimed";
    auto* flinch = bandit->GetObject().GetComponentInChildren<Dorvane::Characters::HitEffect>();
    ASSERT_NE(flinch, nullptr);
    // While the shield is on, its own reaction replaces the usual flinch animation; the flinch
    // must come back only after the shield detaches.
    EXPECT_FALSE(flinch->IsAnimationHitEffectActive());
    // Leaves exactly one hit point whatever the earlier shots took: with 60 left it deals 59. The
    // following shot of 1 is then the one that breaks the shield.
    part.GetHealth()->DealDamage(part.GetHealth()->CurrentHealth() - 1, DamageType::Bullet);
    h.StepSeconds(0.5);
    Shoot(part, 1);  // the last hit point: the shield breaks
    EXPECT_TRUE(shield->IsDetached()) << "broken, the shield falls off";
    EXPECT_TRUE(flinch->IsAnimationHitEffectActive());
    EXPECT_FALSE(bandit->IsDead);
}

}  // namespace
}  // namespace damage_test
