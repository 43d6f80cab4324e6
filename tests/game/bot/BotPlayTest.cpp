// The bot on the kit's real rig in front of the real bandits of a mission scene: it turns, reloads and
// fires through the player's input actions only, and its shots, hits and headshots are what the kit's
// and the bandits' own events say.
#include "BotFixture.h"

#include "game/characters/DamageReceiver.h"

namespace bot_test {
namespace {

// Lets the bot play from an empty gun to a cleared room, and compares its own counters with counts
// taken independently from the weapon's and the damage receivers' events.
TEST_F(BotFixture, TurnsToTheBanditsReloadsAndShootsThemThroughTheActions) {
    h->LoadScene("Mission_01");
    Dorvane::Environment::Room& room = RoomNamed("Room 1");
    const engine::Vec3 stand = room.GetTransform().Position() + engine::Vec3(0.0f, 0.0f, -3.0f);
    // Facing 35 degrees off makes the yaw at the first shot meaningful: a bot that fired without
    // turning would fail the last check.
    SpawnRig(stand, 35.0f);
    // Nobody alerts them: they stand where they are, as practice targets would.
    StandStill();
    ASSERT_EQ(kit->EquippedWeapon()->GetAmmunitionCurrent(), 0) << "the shipped weapons start empty";
    int kitShots = 0, partHits = 0;
    float firstShotYaw = 35.0f;
    auto shots = kit->OnWeaponFired.Subscribe([&] {
        // Records the first shot only. Yaw is brought from 0..360 to -180..180, so that 352
        // becomes -8 and can be compared by its absolute value.
        if (kitShots++ == 0) firstShotYaw = Yaw() > 180.0f ? Yaw() - 360.0f : Yaw();
    });
    std::vector<engine::Subscription> hits;
    for (auto* part : h->GetWorld().FindObjectsOfType<Dorvane::Characters::DamageReceiver>())
        hits.push_back(part->OnProjectileHit.Subscribe([&] { ++partHits; }));
    // The bounds below rest on this number, and roomCleared would be true at once for a room
    // without enemies.
    ASSERT_EQ(room.GetAllEnemies().size(), 2u);

    PlayerBot& playing = SpawnBot(5);
    auto roomCleared = [&] {
        for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies())
            if (!bandit->IsDead) return false;
        return true;
    };
    ASSERT_TRUE(h->RunUntil(roomCleared, 60 * 30)) << playing.Counts().ToJson().dump();
    const auto& counts = playing.Counts();
    EXPECT_GE(counts.reloads, 1) << "the empty magazine was reloaded through the reload action";
    EXPECT_EQ(counts.shots, kitShots);
    EXPECT_EQ(counts.hits, partHits);
    EXPECT_GT(counts.shots, 0);
    EXPECT_GE(counts.hits, 2) << "two bandits need at least two hits";
    EXPECT_LE(counts.hits, counts.shots * kit->EquippedWeapon()->GetAmmunitionTotal());
    EXPECT_LE(counts.headshots, 2);
    EXPECT_EQ(counts.hostageHits, 0);
    // The bandits stand 8 degrees either side of straight ahead.
    EXPECT_LT(std::abs(firstShotYaw), 12.0f) << "the view turned from 35 degrees towards the bandits before the first shot";
}

}  // namespace
}  // namespace bot_test

namespace bot_test {
namespace {

TEST_F(BotFixture, HoldingFireWithTheEmptyGunKeepsTheScopeUpWithoutAShot) {
    h->LoadScene("Mission_01");
    Dorvane::Environment::Room& room = RoomNamed("Room 1");
    SpawnRig(room.GetTransform().Position() + engine::Vec3(0.0f, 0.0f, -3.0f), 0.0f);
    StandStill();
    PlayerBot& playing = SpawnBot(9);
    // Set before the world steps again, so the bot does not get a step in which it could reload or
    // shoot.
    playing.m_HoldFire = true;
    h->Step(60 * 5);
    EXPECT_TRUE(kit->IsScoping()) << "the fire action is held";
    EXPECT_EQ(playing.Counts().shots, 0);
    for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) EXPECT_FALSE(bandit->IsDead);
}

TEST_F(BotFixture, NeverFiresWhileAHostageIsUnderTheCrosshair) {
    h->LoadScene("Mission_01");
    // Behind the hostage of the second room, the bandit beside her straight beyond her.
    Dorvane::Environment::Room& room = RoomNamed("Room 2");
    const engine::Vec3 centre = room.GetTransform().Position();
    // Yaw 0 looks along +z, so 216 looks back along roughly (-0.59, -0.81) from a point 9 beyond
    // the room's centre.
    SpawnRig(centre + engine::Vec3(3.5f, 0.0f, 9.0f), 216.0f);
    StandStill();
    PlayerBot& playing = SpawnBot(3);
    // A second set of senses on the same rig, so the test judges the shots itself and does not
    // rely on what the bot reports.
    Dorvane::Bot::BotSenses eyes;
    eyes.Attach(rig, kit);
    int framesOnHostage = 0, shotsOnHostage = 0;
    // Evaluated inside the fired event, while the view is the one the shot was taken with. A shot
    // counts once, whether the hostage is under the crosshair, near the muzzle line within the
    // spread, or both.
    auto shots = kit->OnWeaponFired.Subscribe([&] {
        const Dorvane::Bot::View view = eyes.Look();
        const bool near = eyes.HostageNearLine(h->GetWorld(), view.muzzle, view.forward, eyes.SpreadDegrees());
        shotsOnHostage += eyes.Crosshair(h->GetWorld()).hostage || near ? 1 : 0;
    });
    // The condition returns false on purpose: RunUntil serves as a hook for each step and uses up
    // its whole allowance, so its result is ignored.
    h->RunUntil([&] {
        framesOnHostage += playing.Target() && eyes.Crosshair(h->GetWorld()).hostage ? 1 : 0;
        return false;
    }, 60 * 10);
    // Without this the test could pass because the hostage was not in the way at all; the check on
    // the bot's shots likewise rules out a bot that simply held its fire.
    EXPECT_GT(framesOnHostage, 0) << "the hostage stood in the line of fire";
    EXPECT_EQ(shotsOnHostage, 0) << "no shot with the hostage under the crosshair or within the spread";
    EXPECT_GT(playing.Counts().shots, 0) << "the bandit who showed was shot";
    for (Dorvane::MissionCharacter* hostage : room.GetAllHostages()) EXPECT_FALSE(hostage->IsDead);
}

TEST_F(BotFixture, TheHandsDriveThePlayersActionsByName) {
    h->LoadScene("Mission_01");
    // Two weapon classes, so that the weapon change at the end has another weapon to go to.
    SpawnRig({0.0f, 0.0f, 0.0f}, 0.0f, {WeaponClass::Pistol, WeaponClass::Rifle});
    kit->EquippedWeapon()->FillAmmunition(0);
    Dorvane::Bot::BotHands hands;
    hands.Attach(input, rig->GetComponent<engine::PlayerInput>());
    for (const char* action : {"Look", "Fire", "Reload", "Weapon Change"}) EXPECT_TRUE(hands.Has(action)) << action;

    // The look is set once and keeps turning the rig for ten steps, so it holds until another
    // value replaces it.
    hands.SetLook({2.0f, 0.0f});
    h->Step(10);
    EXPECT_GT(rig->GetTransform().Forward().x, 0.1f) << "a positive look turns towards +x";
    hands.SetLook({0.0f, 0.0f});
    // Gives the release two steps to take effect before the yaw is read as the resting value.
    h->Step(2);
    const float yaw = Yaw();
    h->Step(5);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f) << "a released look stops";

    hands.SetFire(true);
    h->Step(3);
    EXPECT_TRUE(kit->IsScoping());
    hands.SetFire(false);
    h->Step(60);
    EXPECT_FALSE(kit->IsScoping());

    kit->EquippedWeapon()->FillAmmunition(-1);
    // No PlayerBot is spawned here, so the test calls EndFrame itself around the steps that follow
    // a tap.
    hands.TapReload();
    hands.EndFrame();
    h->Step();
    hands.EndFrame();
    h->Step(2);
    EXPECT_TRUE(kit->IsReloading());
    // Waits for the reload to end so that it does not overlap with the weapon change.
    ASSERT_TRUE(RunUntilClear([&] { return kit->IsReloading(); }));

    const auto* before = kit->EquippedWeapon();
    hands.TapWeaponChange();
    hands.EndFrame();
    h->Step();
    hands.EndFrame();
    // Both conditions are needed: a different weapon must be equipped and the switch itself must
    // be over.
    ASSERT_TRUE(h->RunUntil([&] { return kit->EquippedWeapon() != before && !kit->IsSwitchingWeapon(); }, 300));
}

}  // namespace
}  // namespace bot_test
