// The player's damage entry and the vulnerability windows on the kit's rig: the windows as a timeline on
// the stepped clock, the rows per weapon class, hits the health refuses, death failing the mission once
// and the revive.
#include "SurvivalFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace kit_test {
namespace {

using DamageType = Dorvane::Characters::DamageType;
using WeaponClass = Dorvane::Data::WeaponClass;

// Drives the player's damage entry on a stepped clock and checks when the player may be shot, when
// it must be, and what a hit costs. A test spawns a player, and those about timing then hold fire
// until the scope is up, which sets the timeline's zero, and run to offsets from there. Hits go in
// through playerHealth and the resulting events collect in hits, while the windows that
// invincibility reports change in response to the same hits. SpawnPlayer has to come before
// ScopeAndHoldFire.
class PlayerSurvival : public SurvivalFixture {
protected:
    // Holds fire (the kit scopes while it is held) and runs until the scope is up; the timeline's zero is
    // that moment, when the kit restarts the window's clock.
    void ScopeAndHoldFire() {
        BindKeys();
        // Subscribed before the key goes down, so the moment the scope comes up cannot be missed.
        auto completed = character->OnScopingCompleted.Subscribe([this] { scopedAt = Now(); });
        Down(engine::Key::F);
        projectileDuringGrace = false;
        float startedAt = -1.0f;
        ASSERT_TRUE(h->RunUntil(
            [&] {
                if (startedAt < 0.0f && character->IsScoping()) startedAt = Now();
                // Samples the grace frame by frame and remembers a single slip. The 0.02 s margin
                // keeps the boundary frame out: with a grace of 0.5 s, the checks stop at 0.48 s.
                if (startedAt >= 0.0f && Now() < startedAt + tuning->ScopingInvincibility - 0.02f)
                    projectileDuringGrace = projectileDuringGrace || invincibility->CanBeShotByProjectile();
                // scopedAt must be negative on entry; a value left from an earlier scope would end
                // this wait at once.
                return scopedAt >= 0.0f;
            },
            120))
            << "the scope never came up";
        ASSERT_TRUE(character->IsScoping() && character->IsHoldingButtonFire());
    }
    // Steps until `seconds` after the scope came up.
    void RunTo(float seconds) {
        while (Now() < scopedAt + seconds - 1e-4f) h->Step();
    }
    struct Flags {
        bool projectile, shot, must;
    };
    Flags Read() const {
        return {invincibility->CanBeShotByProjectile(), invincibility->CanBeShot(), invincibility->MustGetHit()};
    }
    float scopedAt = -1.0f;
    bool projectileDuringGrace = false;
};

// One row of the timeline: run to the time, do the action if there is one, then compare without a
// further step, so the row shows the state right after its action. Rows must be in rising order of
// time, since the clock cannot go back.
struct TimelineStep {
    float at;  // seconds after the scope came up
    const char* what;
    std::function<void(PlayerSurvival&)> action;  // may be empty
    bool projectile, shot, must;
    float window;  // the current window after the step
    int health;
};

// A shot may hit once the window has passed and must hit once Max has passed on top, counted from
// the scope coming up or from the last hit. After the hit at 2.40 the window is 1 + 0.5 = 1.5 s,
// so it opens at 3.90 and forces at 4.90, which the rows at 3.85, 3.95 and 4.95 pin down. Cover
// turns all three answers off but does not restart the clock, so the forced hit is back once cover
// ends.
TEST_F(PlayerSurvival, TheWindowsOpenAndCloseOnTheScaledClockAsATimeline) {
    SpawnPlayer({WeaponClass::Pistol});
    ScopeAndHoldFire();
    EXPECT_FALSE(projectileDuringGrace) << "scoping protects for its first 0.5 s";
    auto hit = [](int amount) { return [amount](PlayerSurvival& t) { EXPECT_TRUE(t.playerHealth->DealDamage(amount, DamageType::Bullet)); }; };
    // Pistol row: Default 1, Extra 0.5, Max 1; after a hit 0.1 s at a quarter, for 0.5 s.
    const TimelineStep steps[] = {
        {0.60f, "grace over, inside the pistol window", nullptr, true, false, false, 1.0f, 100},
        {1.05f, "window over: may hit", nullptr, true, true, false, 1.0f, 100},
        {1.95f, "not forced yet", nullptr, true, true, false, 1.0f, 100},
        {2.05f, "window + Max over: must hit", nullptr, true, true, true, 1.0f, 100},
        {2.10f, "first hit: full damage, 0.1 s window", hit(40), true, false, false, 0.1f, 60},
        {2.25f, "after-hit window over", nullptr, true, true, false, 0.1f, 60},
        {2.40f, "second hit inside 0.5 s: a quarter, phase ends", hit(40), true, false, false, 1.5f, 50},
        {3.85f, "Default + Extra from the second hit", nullptr, true, false, false, 1.5f, 50},
        {3.95f, "longer window over", nullptr, true, true, false, 1.5f, 50},
        {4.95f, "its Max over", nullptr, true, true, true, 1.5f, 50},
        {5.00f, "in cover nothing hits", [](PlayerSurvival& t) { t.cover->SetAsInCover(true); }, false, false, false, 1.5f, 50},
        {5.10f, "out of cover again", [](PlayerSurvival& t) { t.cover->SetAsInCover(false); }, true, true, true, 1.5f, 50},
    };
    for (const TimelineStep& step : steps) {
        SCOPED_TRACE(std::string(step.what) + " at " + std::to_string(step.at));
        RunTo(step.at);
        if (step.action) step.action(*this);
        const Flags flags = Read();
        EXPECT_EQ(flags.projectile, step.projectile);
        EXPECT_EQ(flags.shot, step.shot);
        EXPECT_EQ(flags.must, step.must);
        // This is the length of the current window, not the time left: it still reads 1 at 1.95 s,
        // when the window is long over.
        EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), step.window);
        EXPECT_EQ(health->CurrentHealth(), step.health);
    }
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].amount, 40);
    EXPECT_EQ(hits[1].amount, 10) << "the second hit took a quarter";

    // Letting go of fire stops the scope: the window goes back to the row's Default and projectiles stop.
    Up(engine::Key::F);
    ASSERT_TRUE(h->RunUntil([&] { return !character->IsScoping(); }, 120));
    EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), tuning->Pistol.Default);
    EXPECT_FALSE(invincibility->CanBeShotByProjectile()) << "not scoping: never hittable by projectiles";
}

TEST_F(PlayerSurvival, AnAfterHitPhaseEndsOnItsOwnAndSmallHitsRoundToNothing) {
    SpawnPlayer({WeaponClass::Pistol});
    ScopeAndHoldFire();
    RunTo(2.1f);
    EXPECT_TRUE(playerHealth->DealDamage(40, DamageType::Bullet));
    EXPECT_FLOAT_EQ(playerHealth->DamageMultiplier(), 0.25f);
    EXPECT_TRUE(invincibility->IsAfterHitPhase());
    RunTo(2.1f + 0.45f);
    EXPECT_TRUE(invincibility->IsAfterHitPhase());
    RunTo(2.1f + 0.55f);
    EXPECT_FALSE(invincibility->IsAfterHitPhase()) << "ends 0.5 s after the hit";
    EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), 1.5f);
    EXPECT_FLOAT_EQ(playerHealth->DamageMultiplier(), 1.0f);

    // A 3 at a quarter is 0: the health takes it (nothing guards it), and the event says 0.
    EXPECT_TRUE(playerHealth->DealDamage(40, DamageType::Bullet));
    // Lands in the same frame as the 40 before it, so the quarter applies: 3 * 0.25 = 0.75 is cut
    // to 0. The two full hits leave 100 - 40 - 40 = 20, and this one changes nothing.
    EXPECT_TRUE(playerHealth->DealDamage(3, DamageType::Slash));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].amount, 0);
    EXPECT_EQ(hits[2].type, static_cast<int>(DamageType::Slash));
    EXPECT_EQ(health->CurrentHealth(), 20);
}

// resetDefault and resetMax are expected once the scope is up, afterHit once the after-hit phase
// has ended. For the pistol, afterHit is Default + Extra = 1 + 0.5. On a bonus level the class
// makes no difference: rifle and pistol both expect 4, 5 and 6.
struct RowCase {
    std::vector<Dorvane::Data::WeaponClass> loadout;
    bool bonusLevel;
    bool switchWeapon;  // to the loadout's second weapon before scoping
    float resetDefault, resetMax, afterHit;
};

TEST_F(PlayerSurvival, TheRowIsTheClassEquippedAtTheStart) {
    const RowCase cases[] = {
        {{WeaponClass::Pistol}, false, false, 1.0f, 1.0f, 1.5f},
        {{WeaponClass::Rifle}, false, false, 2.0f, 3.0f, 3.0f},
        {{WeaponClass::Sniper}, false, false, 3.0f, 4.0f, 4.5f},
        // A special weapon scopes with the pistol's row and recovers with the rifle's.
        {{WeaponClass::Special}, false, false, 1.0f, 1.0f, 3.0f},
        {{WeaponClass::Rifle}, true, false, 4.0f, 5.0f, 6.0f},
        {{WeaponClass::Pistol}, true, false, 4.0f, 5.0f, 6.0f},
        // Switching to the sniper mid-mission keeps the rifle's windows.
        {{WeaponClass::Rifle, WeaponClass::Sniper}, false, true, 2.0f, 3.0f, 3.0f},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.loadout.front())) + (c.bonusLevel ? " bonus" : "") +
                     (c.switchWeapon ? " switched" : ""));
        // Set before the spawn, because the row is settled at the player's start, and written on
        // every pass so that a bonus level does not carry over into the next case.
        CurrentLevel().IsBonusLevel = c.bonusLevel;
        SpawnPlayer(c.loadout);
        if (c.switchWeapon) {
            character->OnTryInventoryNext(1);
            ASSERT_TRUE(character->IsSwitchingWeapon());
            ASSERT_TRUE(h->RunUntil([&] { return !character->IsSwitchingWeapon(); }, 300));
            ASSERT_NE(inventory->GetEquipped()->Class, c.loadout[0]);
        }
        ScopeAndHoldFire();
        EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), c.resetDefault);
        EXPECT_FLOAT_EQ(invincibility->MaxInvincibilityDuration(), c.resetMax);
        // Struck as soon as the scope is up, with the window only just begun, and still taken: the
        // windows are answers for whoever shoots and do not block damage in DealDamage. One point
        // is enough to start the after-hit phase.
        EXPECT_TRUE(playerHealth->DealDamage(1, DamageType::Bullet));
        ASSERT_TRUE(h->RunUntil([&] { return !invincibility->IsAfterHitPhase(); }, 120));
        EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), c.afterHit);
        EXPECT_FLOAT_EQ(invincibility->MaxInvincibilityDuration(), c.resetMax) << "the end of a phase keeps Max";
        Up(engine::Key::F);
        h->GetWorld().DestroyImmediate(*player);
        h->Step();
        // The fixture outlives a case, so the time zero and the recorded hits have to be put back
        // by hand before the next player scopes.
        scopedAt = -1.0f;
        hits.clear();
    }
}

TEST_F(PlayerSurvival, AHitTheHealthRefusesCountsForNothing) {
    struct Guard {
        const char* what;
        std::function<void(Dorvane::Characters::Health&)> set;
    };
    const Guard guards[] = {
        {"immortal", [](Dorvane::Characters::Health& own) { own.m_IsImmortal = true; }},
        {"disabled", [](Dorvane::Characters::Health& own) { own.SetAsEnabled(false); }},
        {"inside its own window",
         [](Dorvane::Characters::Health& own) {
             own.m_HasInvincibility = true;
             own.m_InvincibilityDelay = 5.0f;
             own.DealDamage(1, DamageType::Bullet);
         }},
    };
    for (const Guard& guard : guards) {
        SCOPED_TRACE(guard.what);
        SpawnPlayer({WeaponClass::Pistol});
        guard.set(*health);
        // Read after the guard is set, because the third guard spends one hit of its own. That hit
        // goes straight to the health and past playerHealth, so hits stays empty.
        const int before = health->CurrentHealth();
        const std::size_t rumbles = Haptics();
        EXPECT_FALSE(playerHealth->DealDamage(30, DamageType::Bullet));
        EXPECT_TRUE(hits.empty()) << "no damage event";
        EXPECT_EQ(Haptics(), rumbles) << "no rumble";
        EXPECT_FALSE(invincibility->IsAfterHitPhase()) << "no after-hit phase";
        EXPECT_EQ(health->CurrentHealth(), before);
        h->GetWorld().DestroyImmediate(*player);
        h->Step(10);  // past the haptics' throttle
    }
}

TEST_F(PlayerSurvival, DeathFailsTheMissionOnceAndARevivedPlayerTakesHitsAgain) {
    SpawnPlayer({WeaponClass::Pistol}, 50);
    level->StartMission();
    EXPECT_TRUE(playerHealth->DealDamage(30, DamageType::Bullet));
    EXPECT_EQ(Haptics(), 1u);
    h->Step(10);
    // The after-hit quarter would only take 5; a fresh phase takes the whole hit.
    ASSERT_TRUE(h->RunUntil([&] { return !invincibility->IsAfterHitPhase(); }, 120));
    EXPECT_TRUE(playerHealth->DealDamage(30, DamageType::Explosive));
    EXPECT_TRUE(body->IsDead);
    EXPECT_TRUE(level->IsMissionFailed());
    EXPECT_EQ(level->LastFailedType(), Dorvane::LevelController::FailedType::PlayerDied);
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(hits.size(), 2u) << "the killing hit is still reported";

    // Waits past the haptics' throttle, so an unchanged count below means the hits were refused
    // and not that a rumble was held back.
    h->Step(10);
    const std::size_t rumbles = Haptics();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(playerHealth->DealDamage(30, DamageType::Bullet)) << "refused after the failure";
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(Haptics(), rumbles);
    EXPECT_EQ(failures, 1) << "the mission fails once";

    // The killing hit opened a phase too. It has to run out first, so that the 10 after the revive
    // counts in full and takes 50 to 40.
    ASSERT_TRUE(h->RunUntil([&] { return !invincibility->IsAfterHitPhase(); }, 120)) << "the phase ends on its own";
    // The revive is asked of the level and reaches the body and the health within the same call;
    // no step runs before the checks.
    level->MissionRevived();
    EXPECT_EQ(body->revives, 1);
    EXPECT_FALSE(body->IsDead);
    EXPECT_EQ(health->CurrentHealth(), 50) << "the revive restores the full health";
    EXPECT_EQ(playerHealth->GetCurrentHealth(), 50);
    EXPECT_TRUE(playerHealth->DealDamage(10, DamageType::Bullet)) << "hits count again";
    EXPECT_EQ(health->CurrentHealth(), 40);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(PlayerSurvival, ASecondSetUpDoesNotSubscribeTwice) {
    SpawnPlayer({WeaponClass::Pistol});
    // A keeper listening twice would see one hit as two: the second would end the after-hit phase at once.
    invincibility->Start();
    playerHealth->Start();
    EXPECT_TRUE(playerHealth->DealDamage(20, DamageType::Bullet));
    EXPECT_TRUE(invincibility->IsAfterHitPhase());
    // A hit heard once leaves the short first window, 0.1 s in the timeline above; a phase already
    // ended would show the longer 1.5 s.
    EXPECT_FLOAT_EQ(invincibility->InvincibilityDuration(), tuning->ResetDelayAfterHit.x);
}

TEST_F(PlayerSurvival, TheTuningRefusesNegativeTimes) {
    auto* shipped = h->Assets().Get<Tuning>("PlayerInvincibilityData");
    ASSERT_NE(shipped, nullptr);
    std::vector<engine::ContentError> problems;
    shipped->CheckContent(problems);
    EXPECT_TRUE(problems.empty());
    tuning->Rifle.Max = -1.0f;
    tuning->ResetDelayAfterHit.y = -0.5f;
    tuning->CheckContent(problems);
    // The list was empty until the two bad values were set, so both entries come from them. They
    // arrive in the order of the check, not of the changes: the delay was changed second but is
    // reported first.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Field(), "ResetDelayAfterHit.y");
    EXPECT_EQ(problems[1].Field(), "Rifle.Max");
}

}  // namespace
}  // namespace kit_test
