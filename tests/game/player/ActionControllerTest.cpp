// The action controller on a standalone rig: weapon set-up, the fire cycle, the timed actions and their
// animation events, the permission predicates and the input actions.
#include "ActionFixture.h"

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/Projectile.h"
#include "game/player/kit/Weapon.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace {

using Tessaly::Brackwell::AHashes;
using Tessaly::Brackwell::Character;
using Tessaly::Brackwell::Weapon;
using kit_test::ActionFixture;
using WeaponClass = Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;

// Drives the player's character through direct calls and bound keys, steps the clock, and reads
// the result from its predicates, events, ammunition and animator. A test calls Spawn first,
// because the character, gun, inventory and cameras it uses come from there, and BindKeys before
// it presses keys. Timed actions raise a flag that is cleared later, so tests wait for the flag to
// fall rather than for a fixed time. Tests that loop over cases destroy the player before spawning
// the next one, so no state carries over.
class ActionController : public ActionFixture {};

TEST_F(ActionController, TheEquippedWeaponBringsItsClassesArmsControllerAndScope) {
    Character& c = Spawn({WeaponClass::Rifle});
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->m_Name, "KitArms_Rifle");
    // Layers are looked up by name and a missing one gives a negative index, so a renamed layer in
    // the arms controller shows up here.
    for (const char* layer : {Character::kLayerOverlay, Character::kLayerHolster, Character::kLayerActions,
                              Character::kLayerArmLeft, Character::kLayerArmRight})
        EXPECT_GE(animator->GetLayerIndex(layer), 0) << layer;
    EXPECT_EQ(c.GetEquippedWeaponData(), Equipped(WeaponClass::Rifle));
    EXPECT_NE(c.EquippedScope(), nullptr);
    EXPECT_EQ(c.EquippedScope(), Gun().GetEquippedScope());
    EXPECT_NE(c.EquippedMagazine(), nullptr);
    EXPECT_EQ(c.GetEquippedWeaponDamage(), Gun().GetDamage());
    // The damage is set through the character and read back from the gun, which shows that the
    // character writes to the weapon and keeps no value of its own.
    c.SetEquippedWeaponDamage(77);
    EXPECT_EQ(Gun().GetDamage(), 77);
    EXPECT_EQ(c.GetGrenadesCurrent(), c.GetGrenadesTotal());
}


// ---------------------------------------------------------------- the scoping cycle

struct CycleCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    const char* weapon;  // weapon class of the level
    bool automatic;
    int roundsPerMinute;
    bool disableTapToFire;
    // Starts the cycle with no rounds in the magazine, to show that the scope still goes up and
    // comes down without a shot.
    bool empty;
    float holdSeconds;     // 0: a tap, released the frame after the press
    float repressAfter;    // > 0: press again this long after the stop was scheduled
    int expectedShots;     // -1: at least two
    float expectedStop;    // seconds from the scope-up (tap) or the release (hold) to the scope going down
};

// Runs one test body over the rows of the table below, so a new firing case needs a row and no new
// code.
class ScopingCycle : public ActionFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ScopingCycle, FollowsTheFireButton) {
    const CycleCase& c = GetParam();
    Character& ch = Spawn({std::string(c.weapon) == "Rifle" ? WeaponClass::Rifle : WeaponClass::Pistol});
    BindKeys();
    Weapon& gun = Gun();
    gun.SetAimDownFire(true);
    gun.automatic = c.automatic;
    gun.roundsPerMinutes = c.roundsPerMinute;
    gun.DisableTapToFire = c.disableTapToFire;
    // An automatic reload would start its own action after an emptying shot and disturb the timing
    // of the scope.
    gun.automaticReloadOnEmpty = false;
    // Zero fills the magazine, and any other amount is added to what is there. Emptying it
    // therefore means filling first and then adding minus the total.
    gun.FillAmmunition(0);
    if (c.empty) gun.FillAmmunition(-gun.GetAmmunitionTotal());

    std::vector<std::int64_t> shotFrames;
    std::vector<float> shotTimes;
    int scopingStarts = 0;
    float scopeUp = -1.0f, scopeDown = -1.0f, released = -1.0f;
    auto fired = ch.OnWeaponFired.Subscribe([&] {
        shotFrames.push_back(Frame());
        shotTimes.push_back(Now());
    });
    // Starts are counted each time, so a scope that dropped and rose again would show as two. For
    // the way down only the first moment is kept, with a negative time meaning that it has not
    // happened yet.
    auto scoping = ch.OnScoping.Subscribe([&](bool on) {
        if (on) ++scopingStarts;
        else if (scopeDown < 0.0f) scopeDown = Now();
    });
    auto completed = ch.OnScopingCompleted.Subscribe([&] { scopeUp = Now(); });
    // A second press overwrites this time, so in the re-press case the stop is measured from the
    // last release.
    auto release = map->FindAction("Fire")->OnCanceled.Subscribe([&](const engine::InputActionContext&) { released = Now(); });

    // At 60 frames a second a hold of 2 s becomes 120 frames. A tap gives 0 and is raised to 1 on
    // the next line, since a press of no frames would not be a press.
    const auto holdFrames = static_cast<std::int64_t>(c.holdSeconds * 60.0f);
    Press(engine::Key::F, std::max<std::int64_t>(holdFrames, 1));
    h->Step(2);
    EXPECT_TRUE(ch.IsScoping());
    // The second press has to land inside the stop delay: with 0.7 s to wait, pressing 0.3 s after
    // the scope is up leaves the scope still raised. The assertion on scopeDown guards this,
    // because a press after the scope had dropped would test a new cycle instead.
    if (c.repressAfter > 0.0f) {
        ASSERT_TRUE(h->RunUntil([&] { return scopeUp >= 0.0f; }, 240));
        h->StepSeconds(c.repressAfter);
        ASSERT_LT(scopeDown, 0.0f);
        Press(engine::Key::F, 1);
        h->Step(2);
        EXPECT_TRUE(ch.IsScoping()) << "the press kept the scope up";
    }
    ASSERT_TRUE(h->RunUntil([&] { return scopeDown >= 0.0f; }, 600)) << "the scope never went down";

    EXPECT_EQ(scopingStarts, 1);
    if (c.expectedShots >= 0) {
        EXPECT_EQ(static_cast<int>(shotFrames.size()), c.expectedShots);
    } else {
        EXPECT_GE(shotFrames.size(), 2u);
    }
    // The spacing follows from the rate of fire: 600 rounds a minute allow a shot each 0.1 s and
    // 300 each 0.2 s. The small allowance absorbs float rounding.
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        EXPECT_NE(shotFrames[i], shotFrames[i - 1]) << "at most one shot per frame";
        EXPECT_GT(shotTimes[i] - shotTimes[i - 1], 60.0f / static_cast<float>(c.roundsPerMinute) - 1e-4f);
    }
    if (c.holdSeconds == 0.0f && c.expectedShots >= 1) {
        EXPECT_NEAR(shotTimes.front(), scopeUp, 1e-4f) << "the tap shot fires at scope-up";
    }
    // A plain tap is released before the scope is up, so its stop counts from the moment of
    // scope-up. A hold or a second press counts from the release.
    const float reference = c.holdSeconds > 0.0f || c.repressAfter > 0.0f ? released : scopeUp;
    ASSERT_GE(reference, 0.0f);
    const float frame = 1.0f / 60.0f;
    // Events land on whole frames, so one frame early and two frames late are accepted: a stop of
    // 0.7 s may come between about 0.683 s and 0.733 s.
    EXPECT_GE(scopeDown - reference, c.expectedStop - frame - 1e-4f);
    EXPECT_LE(scopeDown - reference, c.expectedStop + 2.0f * frame + 1e-4f);
}

// The first two rows differ in one switch. With tap-to-fire the pistol fires once and stays up for
// 0.7 s, and with it disabled there is no shot and the scope drops as soon as it is up. The
// automatic row gives a minimum of two shots instead of an exact number.
INSTANTIATE_TEST_SUITE_P(
    ActionController, ScopingCycle,
    ::testing::Values(CycleCase{"SemiAutoTap", "Pistol", false, 300, false, false, 0.0f, 0.0f, 1, 0.7f},
                      CycleCase{"TapToFireOff", "Pistol", false, 300, true, false, 0.0f, 0.0f, 0, 0.0f},
                      CycleCase{"AutomaticHold600", "Rifle", true, 600, false, false, 2.0f, 0.0f, -1, 0.15f},
                      CycleCase{"EmptyRelease", "Pistol", false, 300, false, true, 2.0f, 0.0f, 0, 0.15f},
                      CycleCase{"SemiAutoRelease", "Pistol", false, 300, false, false, 2.0f, 0.0f, 0, 0.7f},
                      CycleCase{"RepressDuringStop", "Pistol", false, 300, false, false, 0.0f, 0.3f, 2, 0.7f}),
    [](const ::testing::TestParamInfo<CycleCase>& param) { return std::string(param.param.name); });


// ---------------------------------------------------------------- bursts

class Burst : public ActionFixture {
protected:
    // A pistol that fires 3-round bursts 0.1 s apart as soon as it is ready (the cover's ready-to-fire).
    Weapon& BurstPistol(int rounds) {
        Spawn({WeaponClass::Pistol});
        Weapon& gun = Gun();
        gun.burstCount = 3;
        gun.burstDelay = 0.1f;
        gun.spread = 30.0f;
        // One trigger pull a second, so a second burst cannot begin within the half second that
        // the burst tests watch.
        gun.roundsPerMinutes = 60;
        gun.FillAmmunition(0);
        // The magazine is full after the previous line, so adding the difference leaves exactly
        // the wanted number of rounds. If that equals the total the difference is 0, which fills
        // again and is still right.
        gun.FillAmmunition(rounds - gun.GetAmmunitionTotal());
        return gun;
    }
    // Inactive projectiles are left out, so the list holds just the bullets that are in the air at
    // the time of the call.
    std::vector<Tessaly::Brackwell::Legacy::Projectile*> Flying() {
        std::vector<Tessaly::Brackwell::Legacy::Projectile*> out;
        for (auto* p : h->GetWorld().FindObjectsOfType<Tessaly::Brackwell::Legacy::Projectile>())
            if (p->GetObject().ActiveInHierarchy()) out.push_back(p);
        return out;
    }
};

TEST_F(Burst, ThreeRoundsLeaveAtATenthOfASecondApartTheFirstNearlyStraightAndCountOnce) {
    Weapon& gun = BurstPistol(10);
    std::vector<float> times;
    int shotsAtFirst = -1;
    float firstAngle = -1.0f;
    auto fired = character->OnWeaponFired.Subscribe([&] {
        times.push_back(Now());
        // Later shots add their time and stop here. The angle and the counts belong to the first
        // shot and have to be read while its bullet is the only one flying.
        if (times.size() > 1) return;
        shotsAtFirst = character->GetShotsFired();
        const auto flying = Flying();
        ASSERT_EQ(flying.size(), 1u);
        const engine::Vec3 direction = glm::normalize(flying.front()->m_Rigidbody->Velocity());
        // Rounding can push the dot product of two unit vectors slightly above 1, where acos
        // returns no number, so it is clamped first.
        firstAngle = glm::degrees(std::acos(std::clamp(glm::dot(direction, worldCamera->GetTransform().Forward()), -1.0f, 1.0f)));
    });
    const int bulletsBefore = Accuracy().BulletCount();
    character->SetReadyToFire(true);  // scope up without aiming: the tap fires at once
    // Covers the whole burst, whose shots leave at about 0, 0.1 and 0.2 s.
    h->StepSeconds(0.5);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 0.1f, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(times[2] - times[0], 0.2f, 1.0f / 60.0f + 1e-4f);
    // A spread of 30 degrees gives 0.3 for the first shot, and half as much again is allowed, so
    // the limit is 0.45 degrees.
    EXPECT_LE(firstAngle, 30.0f * 0.01f * 1.5f) << "the first shot has a hundredth of the spread";
    EXPECT_EQ(shotsAtFirst, 1);
    EXPECT_EQ(Accuracy().BulletCount() - bulletsBefore, 1) << "a burst is one trigger pull";
    EXPECT_EQ(gun.GetAmmunitionCurrent(), 7);
}

TEST_F(Burst, EndsWhenTheMagazineRunsDryAndCompletesOnce) {
    // Bursts are three rounds long, so 1 and 2 run dry in the middle while 3 empties the magazine
    // on the last shot. All three have to end in the same state.
    for (int rounds : {1, 2, 3}) {
        SCOPED_TRACE(rounds);
        Weapon& gun = BurstPistol(rounds);
        // Longer than the half second stepped below, so the reload is still pending when it is
        // checked and has not refilled the magazine.
        gun.automaticReloadOnEmptyDelay = 5.0f;
        int shots = 0;
        auto fired = character->OnWeaponFired.Subscribe([&] { ++shots; });
        character->SetReadyToFire(true);
        h->StepSeconds(0.5);
        EXPECT_EQ(shots, rounds) << "no shot leaves an empty magazine";
        EXPECT_EQ(gun.GetAmmunitionCurrent(), 0);
        EXPECT_TRUE(character->IsAutomaticReloadPending()) << "the burst's completion ran";
        h->GetWorld().DestroyImmediate(*player);
        h->Step();
    }
}

// ---------------------------------------------------------------- reloads

TEST_F(ActionController, ReloadPlaysTheStateForTheMagazineAndEndsOnItsClipsEvent) {
    struct Case {
        WeaponClass weaponClass;
        int missing;  // rounds short of a full magazine; -1 empty
        const char* state;
    };
    // An empty magazine and a partly filled one play different states, so the pistol appears
    // twice. The Special weapon has a third state, which opens a reload made of several clips.
    for (const Case& c : {Case{WeaponClass::Pistol, -1, Character::kStateReloadEmpty}, Case{WeaponClass::Pistol, 3, Character::kStateReload},
                          Case{WeaponClass::Rifle, -1, Character::kStateReloadEmpty}, Case{WeaponClass::Special, 2, Character::kStateReloadOpen}}) {
        SCOPED_TRACE(c.state);
        Character& ch = Spawn({c.weaponClass});
        Weapon& gun = Gun();
        gun.FillAmmunition(0);
        gun.FillAmmunition(c.missing < 0 ? -gun.GetAmmunitionTotal() : -c.missing);
        int started = 0, completed = 0;
        auto a = ch.OnWeaponReload.Subscribe([&] { ++started; });
        auto b = ch.OnWeaponReloadCompleted.Subscribe([&] { ++completed; });
        ch.Reload();
        h->Step();
        EXPECT_TRUE(ch.IsReloading());
        EXPECT_TRUE(animator->GetCurrentStateInfo(animator->GetLayerIndex(Character::kLayerActions)).IsName(c.state));
        EXPECT_FALSE(ch.CanPlayAnimationFire());
        const float start = Now();
        // The reload ends through an event in its clip, so this wait fails if the clip carries
        // none or the event does not reach the character.
        ASSERT_TRUE(RunUntilClear([&] { return ch.IsReloading(); }));
        const float took = Now() - start;
        EXPECT_EQ(started, 1);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(gun.GetAmmunitionCurrent(), gun.GetAmmunitionTotal());
        if (c.weaponClass == WeaponClass::Pistol && c.missing < 0) {
            EXPECT_NEAR(took, 1.5f, 0.05f) << "the clip's length times it";
        }
        if (c.weaponClass == WeaponClass::Special) {
            // Open, one insert per missing shell, then the close once the magazine is full.
            EXPECT_NEAR(took, 0.5f + 2 * 0.45f + 0.6f, 0.2f);
            // The open reload loops on this flag in two animators, the arms' and the gun's. Either
            // one left set would keep its loop going after the magazine is full.
            EXPECT_FALSE(animator->GetBool(AHashes::Reloading));
            EXPECT_FALSE(gun.GetAnimator()->GetBool(AHashes::Reloading));
        }
        h->GetWorld().DestroyImmediate(*player);
        h->Step();
    }
}

// The two calls refuse for different reasons. ReloadIfNotFull turns down a full magazine even
// though the weapon would allow it, while Reload does so when canReloadWhenFull is off.
TEST_F(ActionController, AFullMagazineOrAHolsteredWeaponRefusesTheReload) {
    Character& ch = Spawn({WeaponClass::Pistol});
    Weapon& gun = Gun();
    gun.FillAmmunition(0);
    ch.ReloadIfNotFull();
    EXPECT_FALSE(ch.IsReloading()) << "full";
    gun.canReloadWhenFull = false;
    ch.Reload();
    EXPECT_FALSE(ch.IsReloading()) << "full and the weapon cannot reload when full";
    gun.canReloadWhenFull = true;
    // One round is missing from here on, so a full magazine can no longer be the reason for the
    // refusal and the holster is what is tested.
    gun.FillAmmunition(-1);
    ch.SetHolstered(true);
    ch.Reload();
    EXPECT_FALSE(ch.IsReloading()) << "a reload started now would be cut off by the holster";
    ch.SetHolstered(false);
    ch.ReloadIfNotFull();
    EXPECT_TRUE(ch.IsReloading());
}

TEST_F(ActionController, AnEmptyingShotReloadsAutomaticallyAfterTheWeaponsDelay) {
    Character& ch = Spawn({WeaponClass::Pistol});
    Weapon& gun = Gun();
    gun.automaticReloadOnEmpty = true;
    gun.automaticReloadOnEmptyDelay = 0.25f;
    gun.FillAmmunition(0);
    // A single round is left, so the shot fired by SetReadyToFire empties the magazine within that
    // call, before any frame is stepped.
    gun.FillAmmunition(1 - gun.GetAmmunitionTotal());
    ch.SetReadyToFire(true);
    EXPECT_EQ(gun.GetAmmunitionCurrent(), 0);
    EXPECT_TRUE(ch.IsAutomaticReloadPending());
    // 0.2 s is still inside the delay of 0.25 s, and the next 0.1 s brings the total to 0.3 s and
    // passes it.
    h->StepSeconds(0.2);
    EXPECT_FALSE(ch.IsReloading());
    h->StepSeconds(0.1);
    EXPECT_TRUE(ch.IsReloading());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsReloading(); }));
    EXPECT_EQ(gun.GetAmmunitionCurrent(), gun.GetAmmunitionTotal());
}

TEST_F(ActionController, ASwitchDuringAPendingAutomaticReloadLeavesNoFlagSet) {
    Character& ch = Spawn({WeaponClass::Pistol, WeaponClass::Rifle});
    Weapon& pistol = Gun();
    // Short enough to run out while the pistol is still being holstered, which takes about half a
    // second. The delayed reload therefore comes due in the middle of the switch, where it has to
    // be dropped.
    pistol.automaticReloadOnEmptyDelay = 0.1f;
    pistol.FillAmmunition(0);
    pistol.FillAmmunition(1 - pistol.GetAmmunitionTotal());
    ch.SetReadyToFire(true);
    ASSERT_TRUE(ch.IsAutomaticReloadPending());
    ASSERT_TRUE(ch.EquipWeapon(inventory->GetIndexOf(Equipped(WeaponClass::Rifle))));
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsSwitchingWeapon(); }));
    EXPECT_FALSE(ch.IsReloading()) << "the delayed reload found the weapon going away";
    EXPECT_FALSE(ch.IsHolstering());
    EXPECT_EQ(ch.EquippedWeapon()->WeaponData(), Equipped(WeaponClass::Rifle));
    // A reload or holster flag left over from the old weapon would block these permissions for
    // good, as no clip would remain to clear it.
    EXPECT_TRUE(ch.CanChangeWeapon());
    EXPECT_TRUE(ch.CanPlayAnimationFire());
    Gun().FillAmmunition(-1);
    ch.Reload();
    EXPECT_TRUE(ch.IsReloading());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsReloading(); })) << "the new weapon's reload ends";
}


// ---------------------------------------------------------------- weapon switch and holster

TEST_F(ActionController, ASwitchHolstersThenUnholstersTheNextWeaponAndSwapsTheArms) {
    Character& ch = Spawn({WeaponClass::Pistol, WeaponClass::Rifle});
    WeaponData* pistol = Equipped(WeaponClass::Pistol);
    WeaponData* rifle = Equipped(WeaponClass::Rifle);
    ASSERT_EQ(ch.EquippedWeapon()->WeaponData(), pistol);
    const int holsterLayer = animator->GetLayerIndex(Character::kLayerHolster);

    const float start = Now();
    ASSERT_TRUE(ch.EquipWeapon(rifle));
    // The second request comes while the first is still running. Accepting it would restart the
    // holster of a weapon already on its way out.
    EXPECT_FALSE(ch.EquipWeapon(rifle)) << "one switch at a time";
    EXPECT_TRUE(ch.IsHolstering());
    EXPECT_TRUE(animator->GetBool(Character::kParameterHolstered));
    h->Step(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo(holsterLayer).IsName("Holster") || animator->GetNextStateInfo(holsterLayer).IsName("Holster"));
    // The inventory changes over when the holster has ended, not when the switch is requested, so
    // code that asks for the equipped weapon in between still gets the pistol.
    EXPECT_EQ(inventory->GetEquipped(), pistol) << "still in hand while it goes away";
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsHolstering(); }));
    EXPECT_NEAR(Now() - start, 0.4f + 0.1f, 0.1f) << "the pistol's holster clip (after its fade) ends the wait";
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsSwitchingWeapon(); }, 10));
    EXPECT_EQ(inventory->GetEquipped(), rifle);
    EXPECT_EQ(ch.EquippedWeapon()->WeaponData(), rifle);
    EXPECT_EQ(animator->Controller()->m_Name, "KitArms_Rifle");
    EXPECT_FALSE(ch.IsHolstered());
    // Both weapon objects exist the whole time and the switch just changes which is active.
    // Checking both catches two weapons being shown in the same hands.
    EXPECT_FALSE(dynamic_cast<Weapon*>(pistol->Weapon.Get())->GetObject().ActiveSelf());
    EXPECT_TRUE(ch.EquippedWeapon()->GetObject().ActiveSelf());
}

TEST_F(ActionController, AHolsteredWeaponSwitchesAtOnceAndCyclingWrapsOrRefuses) {
    Character& ch = Spawn({WeaponClass::Pistol, WeaponClass::Rifle});
    BindKeys();
    Press(engine::Key::H);
    h->Step(2);
    EXPECT_TRUE(ch.IsHolstered());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsHolstering(); }));
    EXPECT_FALSE(ch.CanPlayAnimationFire());

    // Holstered: no holster wait, the unholster starts with the switch.
    ASSERT_TRUE(ch.EquipWeapon(inventory->GetIndexOf(Equipped(WeaponClass::Sniper))));
    EXPECT_FALSE(ch.IsHolstered());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsSwitchingWeapon(); }, 5));
    EXPECT_EQ(ch.EquippedWeapon()->WeaponData(), Equipped(WeaponClass::Sniper));

    // Cycling from the last weapon wraps to the first.
    inventory->Equip(3);
    ch.RefreshWeaponSetup();
    ch.OnTryInventoryNext(1);
    EXPECT_TRUE(ch.IsSwitchingWeapon());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsSwitchingWeapon(); }));
    EXPECT_EQ(inventory->GetEquippedIndex(), 0);

    // Has to exist before the refused calls, because it catches what is logged while it is alive.
    engine::LogCapture log;
    const WeaponData outsider;
    EXPECT_FALSE(ch.EquipWeapon(&outsider)) << "not in the loadout: refused, not weapon 0";
    EXPECT_FALSE(ch.EquipWeapon(7));
    EXPECT_FALSE(ch.IsSwitchingWeapon());
    EXPECT_TRUE(log.Contains("not in the loadout"));
}

// With one weapon both the next and the previous one are the weapon in hand. Starting a switch
// would put it away just to bring the same one out again.
TEST_F(ActionController, CyclingASingleWeaponDoesNothing) {
    Character& ch = Spawn({WeaponClass::Rifle});
    ch.OnTryInventoryNext(1);
    ch.OnTryInventoryNext(-1);
    EXPECT_FALSE(ch.IsSwitchingWeapon());
    EXPECT_FALSE(ch.IsHolstering());
}

// Putting away and bringing out both raise IsHolstering until their clip ends, while IsHolstered
// changes at the press. Firing is allowed again once both are clear.
TEST_F(ActionController, OnePressOfHolsterPutsTheWeaponAwayAndTheNextBringsItBack) {
    Character& ch = Spawn({WeaponClass::Pistol});
    BindKeys();
    Press(engine::Key::H);
    h->Step(2);
    EXPECT_TRUE(ch.IsHolstered());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsHolstering(); }));
    // The press sends started and performed together: the weapon comes out and stays out.
    Press(engine::Key::H);
    h->Step(2);
    EXPECT_FALSE(ch.IsHolstered());
    EXPECT_TRUE(ch.IsHolstering());
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsHolstering(); })) << "the unholster clip ends it";
    EXPECT_FALSE(ch.IsHolstered());
    EXPECT_TRUE(ch.CanPlayAnimationFire());
}

// ---------------------------------------------------------------- predicates and input

TEST_F(ActionController, EachRunningActionRefusesTheOthersItNames) {
    struct Row {
        const char* action;
        std::function<void(Character&)> start;
        // fire, reload, grenade, melee, holster, change weapon, inspect, aim
        std::array<bool, 8> allowed;
    };
    // Each row reads in the order given above. For example, a running reload leaves only aiming
    // allowed, and a holstered weapon can still be brought out or exchanged but not fired,
    // reloaded or inspected.
    const Row rows[] = {
        {"idle", [](Character&) {}, {true, true, true, true, true, true, true, true}},
        {"inspect", [this](Character&) { Press(engine::Key::I); }, {false, false, false, false, false, false, false, false}},
        {"melee", [this](Character&) { Press(engine::Key::V); }, {false, false, false, false, false, false, false, false}},
        {"grenade", [this](Character&) { Press(engine::Key::G); }, {false, false, false, false, false, false, false, false}},
        {"reload", [](Character& c) { c.Reload(); }, {false, false, false, false, false, false, false, true}},
        {"holstered", [](Character& c) { c.SetHolstered(true); }, {false, false, false, false, true, true, false, false}},
        {"switching", [this](Character& c) { c.EquipWeapon(inventory->GetIndexOf(Equipped(WeaponClass::Rifle))); },
         {false, false, false, false, true, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        Character& ch = Spawn({WeaponClass::Pistol, WeaponClass::Rifle});
        BindKeys();
        Gun().FillAmmunition(0);
        // Two rounds short, so when a row refuses the reload it is because of the running action
        // and not a full magazine.
        Gun().FillAmmunition(-2);
        row.start(ch);
        h->Step(2);
        // The order has to match the rows of the table, since the arrays are compared position by
        // position.
        const std::array<bool, 8> got{ch.CanPlayAnimationFire(), ch.CanPlayAnimationReload(), ch.CanPlayAnimationGrenadeThrow(),
                                      ch.CanPlayAnimationMelee(), ch.CanPlayAnimationHolster(), ch.CanChangeWeapon(),
                                      ch.CanPlayAnimationInspect(), ch.CanAim()};
        EXPECT_EQ(got, row.allowed);
        h->GetWorld().DestroyImmediate(*player);
        h->Step();
    }
}

TEST_F(ActionController, TheTimedActionsEndOnTheirClipsEvents) {
    Character& ch = Spawn({WeaponClass::Rifle});
    BindKeys();
    // A throw needs a template to create. Without one nothing is thrown and the count would not
    // drop at the end.
    ch.prefabGrenade = "Bullet";
    worldCamera->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    struct Step {
        engine::Key key;
        std::function<bool()> flag;
    };
    for (const Step& step : {Step{engine::Key::I, [&] { return ch.IsInspecting(); }}, Step{engine::Key::V, [&] { return ch.IsMeleeing(); }},
                             Step{engine::Key::G, [&] { return ch.IsThrowingGrenade(); }}}) {
        Press(step.key);
        h->Step(2);
        EXPECT_TRUE(step.flag());
        ASSERT_TRUE(RunUntilClear(step.flag)) << "a clip without its end event would block everything";
    }
    // The three actions together use up one grenade, so neither the inspection nor the melee
    // touches the count.
    EXPECT_EQ(ch.GetGrenadesCurrent(), ch.GetGrenadesTotal() - 1);
}

TEST_F(ActionController, GrenadesRunOutUnlessUnlimited) {
    Character& ch = Spawn({WeaponClass::Rifle});
    BindKeys();
    ch.prefabGrenade = "Bullet";
    ch.grenadeTotal = 0;
    ch.grenadesUnlimited = true;
    h->GetWorld().DestroyImmediate(*player);
    // The new character starts from its own defaults, so the keys, the template and the unlimited
    // switch are set again.
    Spawn({WeaponClass::Rifle});
    BindKeys();
    character->prefabGrenade = "Bullet";
    character->grenadesUnlimited = true;
    // Throws one more than the stock holds. With a counted stock this would reach zero, and the
    // later loop of exactly the total shows that it does.
    for (int i = 0; i < character->GetGrenadesTotal(); ++i) character->Grenade();
    character->Grenade();
    EXPECT_EQ(character->GetGrenadesCurrent(), character->GetGrenadesTotal()) << "unlimited: the count stays";
    character->grenadesUnlimited = false;
    for (int i = 0; i < character->GetGrenadesTotal(); ++i) character->Grenade();
    EXPECT_EQ(character->GetGrenadesCurrent(), 0);
    EXPECT_FALSE(character->CanPlayAnimationGrenadeThrow());
}

TEST_F(ActionController, RunningNeedsForwardInputAndNoAimAndAnUnlockedCursorIgnoresInput) {
    Character& ch = Spawn({WeaponClass::Rifle});
    BindKeys();
    struct Case {
        engine::Vec2 move;
        bool runs;
    };
    Down(engine::Key::R);
    h->Step(2);
    EXPECT_TRUE(ch.IsHoldingButtonRun());
    // The forward part has to outweigh the sideways part: an even diagonal of 1 and 1 does not
    // run, while 0.98 sideways with full forward does. Standing still and moving backwards do not
    // run either.
    for (const Case& c : {Case{{0.0f, 1.0f}, true}, Case{{1.0f, 1.0f}, false}, Case{{0.98f, 1.0f}, true}, Case{{-1.0f, 0.5f}, false},
                          Case{{0.0f, 0.0f}, false}, Case{{0.0f, -1.0f}, false}}) {
        ch.Move(c.move);
        h->Step();
        EXPECT_EQ(ch.IsRunning(), c.runs) << c.move.x << ", " << c.move.y;
    }
    ch.Move({0.0f, 1.0f});
    // The run key and the forward input are still held here, so aiming is the one thing that stops
    // the run.
    ch.ToggleAim();
    h->Step();
    EXPECT_TRUE(ch.IsAiming());
    EXPECT_FALSE(ch.IsRunning()) << "running follows the same frame's aim";
    ch.ToggleAim();
    Up(engine::Key::R);
    h->Step(2);
    EXPECT_FALSE(ch.IsRunning());

    Press(engine::Key::L);
    h->Step(2);
    ASSERT_FALSE(ch.IsCursorLocked());
    EXPECT_TRUE(input->CursorVisible());
    ch.Move({0.0f, 1.0f});
    ch.Look({3.0f, 1.0f});
    EXPECT_EQ(ch.GetInputMovement(), engine::Vec2(0.0f));
    EXPECT_EQ(ch.GetInputLook(), engine::Vec2(0.0f));
    // These keys are pressed while the cursor is free and have to be dropped, not kept for later.
    // The single jump counted at the end, after the cursor is locked again, confirms it.
    for (engine::Key key : {engine::Key::I, engine::Key::H, engine::Key::F, engine::Key::J}) Press(key);
    h->Step(2);
    EXPECT_FALSE(ch.IsInspecting());
    EXPECT_FALSE(ch.IsHolstered());
    EXPECT_FALSE(ch.IsScoping());
    EXPECT_EQ(movement->jumps, 0);
    Down(engine::Key::T);
    h->Step(2);
    EXPECT_TRUE(ch.IsTutorialTextVisible()) << "the tutorial action works without the cursor";
    Press(engine::Key::L);
    h->Step(2);
    EXPECT_TRUE(ch.IsCursorLocked());
    Press(engine::Key::J);
    h->Step(2);
    EXPECT_EQ(movement->jumps, 1);
}

TEST_F(ActionController, TheWorldViewNarrowsByTheWeaponsAimMultiplierAtFullAim) {
    Character& ch = Spawn({WeaponClass::Rifle});
    BindKeys();
    Weapon& gun = Gun();
    gun.automatic = false;
    gun.SetAimDownFire(true);
    // This value must not reach the world view. If it did, the view would settle at 50 degrees
    // after the release instead of the 100 expected below.
    gun.fieldOfViewMultiplierBase = 0.5f;
    const float aimMultiplier = gun.GetFieldOfViewMultiplierAim();
    Down(engine::Key::F);  // held: the scope stays up
    // Leaves time for the aim blend to come so close to 1 that the views can be compared with
    // their final values within a tenth of a degree.
    h->StepSeconds(3.0);
    EXPECT_GT(ch.GetAimingAlpha(), 0.999f);
    EXPECT_NEAR(worldCamera->FieldOfView(), 100.0f * aimMultiplier, 0.1f);
    // The weapon has a camera of its own, with a base of 55 degrees and its own aim multiplier, so
    // the gun and the world can narrow by different amounts.
    EXPECT_NEAR(depthCamera->FieldOfView(), 55.0f * gun.GetFieldOfViewMultiplierAimWeapon(), 0.1f);
    Up(engine::Key::F);
    h->StepSeconds(4.0);
    EXPECT_NEAR(worldCamera->FieldOfView(), 100.0f, 0.1f);
    EXPECT_EQ(ch.WeaponFOV(), 0.0f);
}

// The character has no weapon here, so held fire, running, reloading and equipping all meet a null
// weapon. They have to do nothing, frame after frame.
TEST_F(ActionController, WithoutAWeaponHoldingFireAndRunningTouchNothing) {
    Character& ch = Spawn({}, false);
    BindKeys();
    Down(engine::Key::F);
    Down(engine::Key::R);
    ch.Move({0.0f, 1.0f});
    h->Step(30);
    EXPECT_EQ(ch.EquippedWeapon(), nullptr);
    EXPECT_TRUE(ch.IsHoldingButtonFire());
    ch.Reload();
    ch.ReloadIfNotFull();
    EXPECT_FALSE(ch.IsReloading());
    EXPECT_FALSE(ch.EquipWeapon(0));
}

TEST_F(ActionController, ABoltActionWeaponWaitsForItsBoltBeforeTheNextShot) {
    Character& ch = Spawn({WeaponClass::Sniper});
    Weapon& gun = Gun();
    gun.FillAmmunition(0);
    ch.SetReadyToFire(true);
    EXPECT_TRUE(ch.IsBolting());
    EXPECT_FALSE(ch.CanPlayAnimationFire());
    // Taken after the first shot and compared after a second attempt, so a shot let through during
    // the bolt would show as a missing round.
    const int left = gun.GetAmmunitionCurrent();
    ch.TryFire();
    EXPECT_EQ(gun.GetAmmunitionCurrent(), left);
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsBolting(); })) << "the bolt clip's end event";
    EXPECT_TRUE(ch.CanPlayAnimationFire());
}


TEST_F(ActionController, LookIsScaledForThePhoneScreenAndTheScopeWhileAiming) {
    Character& ch = Spawn({WeaponClass::Rifle});
    ch.Look({3.2f, 1.6f});
    EXPECT_EQ(ch.GetInputLook(), engine::Vec2(3.2f, 1.6f)) << "a desktop takes the look as it comes";
    input->SetMobilePlatform(true);
    // The divisor is a tenth of the density: 320 gives 32, and 3.2 / 32 = 0.1. A density of 0
    // would divide by zero, so 160 is used instead, and 3.2 / 16 = 0.2.
    input->SetScreen(1920, 1080, 320.0f);
    ch.Look({3.2f, 1.6f});
    EXPECT_NEAR(ch.GetInputLook().x, 0.1f, 1e-5f) << "divided by a tenth of the dots per inch";
    input->SetScreen(1920, 1080, 0.0f);
    ch.Look({3.2f, 1.6f});
    EXPECT_NEAR(ch.GetInputLook().x, 0.2f, 1e-5f) << "a screen without a density counts as 160 dpi";
}

TEST_F(ActionController, ALoweredWeaponDoesNotFire) {
    Character& ch = Spawn({WeaponClass::Pistol});
    auto* lower = player->AddComponent<Tessaly::Brackwell::LowerWeapon>();
    // Switched off so that the component's own update cannot change the lowered flag, which the
    // next line sets by hand.
    lower->SetEnabled(false);
    lower->lowered = true;
    ch.lowerWeapon = lower;
    Gun().FillAmmunition(0);
    const int full = Gun().GetAmmunitionCurrent();
    // In the other tests this call fires at once from a full magazine, so an unchanged count here
    // is due to the lowered weapon.
    ch.SetReadyToFire(true);
    EXPECT_EQ(Gun().GetAmmunitionCurrent(), full);
    EXPECT_TRUE(ch.IsLowered());
}


TEST_F(ActionController, AWeaponEquippedOnTheInventoryDirectlyIsTakenUp) {
    Character& ch = Spawn({WeaponClass::Pistol, WeaponClass::Rifle});
    // Goes past EquipWeapon, so there is no holster and no switch. The character has to notice the
    // change by itself in the following frames and take up the new weapon with its arms
    // controller.
    inventory->Equip(inventory->GetIndexOf(Equipped(WeaponClass::Rifle)));
    h->Step(2);
    EXPECT_EQ(ch.EquippedWeapon()->WeaponData(), Equipped(WeaponClass::Rifle));
    EXPECT_EQ(animator->Controller()->m_Name, "KitArms_Rifle");
}


TEST_F(ActionController, AGrenadeLeavesFromInFrontOfTheWorldCamera) {
    Character& ch = Spawn({WeaponClass::Rifle});
    ch.prefabGrenade = "Bullet";
    ch.grenadeSpawnOffset = 2.0f;
    worldCamera->GetTransform().SetPosition({1.0f, 1.5f, -3.0f});
    // The camera is moved and turned so that an offset from the origin or along a fixed world axis
    // would miss the expected point.
    worldCamera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const auto before = h->GetWorld().FindObjectsOfType<Tessaly::Brackwell::Legacy::Projectile>().size();
    ch.Grenade();
    const auto after = h->GetWorld().FindObjectsOfType<Tessaly::Brackwell::Legacy::Projectile>();
    ASSERT_EQ(after.size(), before + 1);
    const engine::Vec3 expected = worldCamera->GetTransform().Position() + worldCamera->GetTransform().Forward() * 2.0f;
    // Takes the last projectile found as the new one. The count above has already shown that
    // exactly one was added.
    EXPECT_LT(glm::length(after.back()->GetTransform().Position() - expected), 1e-3f);
    ch.prefabGrenade.clear();
    ch.Grenade();
    EXPECT_EQ(ch.GetGrenadesCurrent(), ch.GetGrenadesTotal() - 1) << "no template: nothing thrown, nothing counted";
}

TEST_F(Burst, ScopingOutCompletesAPendingBurstWithoutItsRemainingShots) {
    Weapon& gun = BurstPistol(2);
    // Longer than all the time stepped here, so a reload started by the burst's completion would
    // still be pending at the final check.
    gun.automaticReloadOnEmptyDelay = 5.0f;
    gun.burstDelay = 0.5f;
    int shots = 0;
    auto fired = character->OnWeaponFired.Subscribe([&] { ++shots; });
    character->SetReadyToFire(true);
    ASSERT_EQ(shots, 1);
    character->StopScoping();
    EXPECT_FALSE(character->IsScoping());
    // The remaining shots would have come 0.5 s and 1 s after the first, so waiting 1.5 s covers
    // both. One of the two rounds has been fired and one is left.
    h->StepSeconds(1.5);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(gun.GetAmmunitionCurrent(), 1);
    EXPECT_FALSE(character->IsAutomaticReloadPending()) << "a round is left: the completion starts no reload";
    EXPECT_TRUE(character->CanPlayAnimationFire());
}

}  // namespace
