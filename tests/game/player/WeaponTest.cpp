// The built weapon on the shipped templates: tier stats, magazine sizes, ammunition, reload and the
// flashlight rule.
#include "KitFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioEngine.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Laser.h"
#include "game/player/kit/LightSource.h"

namespace {

using namespace Tessaly::Brackwell;
using kit_test::KitFixture;

// Spawns weapons from the shipped templates through KitFixture and reads back their state. The
// tier suite saves a tier before each spawn and compares the built weapon with its row; the other
// tests act on a spawned weapon and check its rounds, its animator and the log. Animator states
// are read only after a frame has run. The flashlight rule is checked first on bare scene names,
// then on a lamp hung under an equipped laser, where the scenes already loaded affect the result.
struct TierCase {
    const char* weapon;
    int savedTier;
    int damage;
    int roundsPerMinute;
    int magazine;
};

class WeaponTiers : public KitFixture, public ::testing::WithParamInterface<TierCase> {};

TEST_P(WeaponTiers, TheBuiltWeaponCarriesItsSavedTierWithTheEquippedAttachmentsBonuses) {
    const TierCase& c = GetParam();
    // The key is the template name plus "_Level", so the first row writes Rifle_Halberd_Level. It
    // has to be saved before the spawn, because the spawned weapon is expected to carry that tier.
    engine::PlayerPrefs::SetInt(std::string(c.weapon) + "_Level", c.savedTier);
    Weapon& weapon = SpawnWeapon(c.weapon);
    EXPECT_EQ(weapon.GetDamage(), c.damage);
    EXPECT_FLOAT_EQ(weapon.GetRateOfFire(), static_cast<float>(c.roundsPerMinute));
    EXPECT_EQ(weapon.GetAmmunitionTotal(), c.magazine);
    EXPECT_EQ(weapon.GetAmmunitionCurrent(), 0) << "the magazine waits for the first reload";
    EXPECT_EQ(weapon.weaponName(), Data(c.weapon).DisplayName);
}

// Halberd equips its red dot at start (no damage bonus); the tiers are those of its balancing table. A
// tier past the last gives the last.
INSTANTIATE_TEST_SUITE_P(, WeaponTiers,
                         ::testing::Values(TierCase{"Rifle_Halberd", 0, 18, 600, 150}, TierCase{"Rifle_Halberd", 5, 24, 630, 165},
                                           TierCase{"Rifle_Halberd", 99, 32, 666, 195}, TierCase{"Pistol_Ironclad", 0, 45, 180, 42},
                                           TierCase{"Sniper_Longbow", 0, 91, 40, 20}, TierCase{"Special_Thunderclap", 0, 140, 60, 12}),
                         [](const auto& param) { return std::string(param.param.weapon) + "_" + std::to_string(param.param.savedTier); });

TEST_F(KitFixture, ShotAndBurstSettingsComeFromTheWeaponData) {
    Weapon& kestrel = SpawnWeapon("Pistol_Kestrel");
    EXPECT_EQ(kestrel.BurstCount(), Data("Pistol_Kestrel").BurstCount);
    // The line above only proves that weapon and data agree, which they would even if both had
    // fallen back to a default; the literal pins the shipped value.
    EXPECT_EQ(kestrel.BurstCount(), 3);
    Weapon& thunderclap = SpawnWeapon("Special_Thunderclap");
    EXPECT_EQ(thunderclap.GetShotCount(), 6);
    EXPECT_FALSE(thunderclap.IsAutomatic());
    EXPECT_TRUE(SpawnWeapon("Rifle_Halberd").IsAutomatic());
}

TEST_F(KitFixture, FillingAddsClampedAndZeroFillsTheMagazine) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    // The capacity is set before any filling because fills are clamped to it; 30 replaces the 150
    // of tier 0.
    weapon.GetEquippedMagazine()->SetTotalAmmunition(30);
    struct Step {
        int amount;
        int expected;
    };
    // The steps run on one weapon, each starting where the last ended: 0+3 is 3, an amount of 0
    // fills to 30, 30-5 is 25, 25-40 stops at 0 and 0+100 stops at 30. Reordering them changes the
    // expected values.
    for (const Step& step : {Step{3, 3}, Step{0, 30}, Step{-5, 25}, Step{-40, 0}, Step{100, 30}}) {
        weapon.FillAmmunition(step.amount);
        EXPECT_EQ(weapon.GetAmmunitionCurrent(), step.expected) << "after FillAmmunition(" << step.amount << ")";
    }
    EXPECT_TRUE(weapon.IsFull());
    // One round out of 30 leaves 29, neither full nor empty.
    weapon.FillAmmunition(-1);
    EXPECT_FALSE(weapon.IsFull());
    EXPECT_TRUE(weapon.HasAmmunition());
}

TEST_F(KitFixture, ReloadPicksItsStateAndSoundAndLeavesNoAudioObjectBehind) {
    engine::LogCapture log;
    h->GetEngine().Audio().SetSoundEnabled(true);
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    engine::Animator& animator = *weapon.GetAnimator();
    const auto stateAfterStep = [&] {
        h->Step();
        return animator.GetCurrentStateInfo(0).nameHash;
    };

    // Nothing has been loaded since the spawn, so this is the empty-magazine reload.
    weapon.Reload();
    EXPECT_TRUE(animator.GetBool(Weapon::kBoolReloading));
    EXPECT_EQ(stateAfterStep(), engine::Animator::StringToHash(Weapon::kStateReloadEmpty));
    EXPECT_TRUE(log.Contains("reload_empty_rifle")) << "the empty-magazine sound";

    weapon.FillAmmunition(1);
    // Without this the first reload's lines would still be there to satisfy the next search.
    log.Clear();
    weapon.Reload();
    EXPECT_EQ(stateAfterStep(), engine::Animator::StringToHash(Weapon::kStateReload));
    // The quotes are part of the search, so a longer sound name that merely contains this one does
    // not match.
    EXPECT_TRUE(log.Contains("\"reload_rifle\""));
    h->Step(3);
    EXPECT_EQ(AudioSourceObjects(), 0);

    // A cycled reload always opens first, loaded or not.
    Weapon& shotgun = SpawnWeapon("Special_Thunderclap");
    shotgun.FillAmmunition(2);
    shotgun.Reload();
    h->Step();
    EXPECT_EQ(shotgun.GetAnimator()->GetCurrentStateInfo(0).nameHash, engine::Animator::StringToHash(Weapon::kStateReloadOpen));
}

TEST_F(KitFixture, ASlideBackAndAShotWithoutACameraLeaveTheMagazineAlone) {
    Weapon& weapon = SpawnWeapon("Pistol_Warden");
    // An amount of 0 fills the magazine; with none loaded, a shot that wrongly used a round could
    // go unnoticed.
    weapon.FillAmmunition(0);
    const int full = weapon.GetAmmunitionCurrent();
    weapon.Fire(1.0f);
    EXPECT_EQ(weapon.GetAmmunitionCurrent(), full) << "no player camera: no shot";
    weapon.SetSlideBack(1);
    EXPECT_TRUE(weapon.GetAnimator()->GetBool(Weapon::kBoolSlideBack));
    weapon.SetSlideBack(0);
    EXPECT_FALSE(weapon.GetAnimator()->GetBool(Weapon::kBoolSlideBack));
}

TEST(FlashlightRule, DarkSceneNamesKeepTheLightInAnyCase) {
    EXPECT_TRUE(Weapon::IsDarkSceneName("Mission_NIGHT_Docks"));
    EXPECT_TRUE(Weapon::IsDarkSceneName("darkAlley"));
    EXPECT_TRUE(Weapon::IsDarkSceneName("Warehouse_Indoor"));
    EXPECT_FALSE(Weapon::IsDarkSceneName("World_Harbor"));
    EXPECT_FALSE(Weapon::IsDarkSceneName("Mission_01"));
}

TEST_F(KitFixture, TheFlashlightGoesOffUnlessALoadedSceneIsDark) {
    auto lightUnderLaser = [&](const char* sceneName) {
        h->GetWorld().SetActiveScene(h->GetWorld().CreateScene(sceneName));
        Dorvane::Data::WeaponData& data = Data("Rifle_Halberd");
        // The laser is equipped in the data before the weapon is instantiated, so the new weapon
        // comes up with it.
        data.UnlockAndEquipAttachment(Attachment("Laser_Red"));
        engine::SceneObject* object = h->Assets().Instantiate(data.WeaponRef.key);
        auto* laser = object->GetComponent<WeaponAttachmentManager>()->GetEquippedLaser();
        EXPECT_NE(laser, nullptr);
        engine::SceneObject& lamp = h->GetWorld().CreateObject("Lamp", &laser->GetObject());
        lamp.AddComponent<LightSource>();
        h->Step();
        // ActiveSelf reads the lamp's own flag, so an inactive laser above it is not mistaken for
        // the rule at work.
        return lamp.ActiveSelf();
    };
    // The bright scene has to come first: the lambda unloads nothing, so a Rooftop_NIGHT from an
    // earlier call would still be loaded and keep this light on.
    EXPECT_FALSE(lightUnderLaser("Harbor_Day"));
    // With a dark scene loaded as well, the light stays on.
    EXPECT_TRUE(lightUnderLaser("Rooftop_NIGHT"));
}

}  // namespace
