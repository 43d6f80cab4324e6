/*
 * Runs the character side of progression against a saved key-value store: unlocking by cards,
 * tiers, skins, the equipped character, and damage scaling on sniper levels. The card cases seed
 * the store, load the hero through the fixture, and compare the returned state with the saved
 * keys. Seeding comes before the first read, because that read also writes back what it found. The
 * damage case builds a small scene instead, where a fake weapon holder and a PlayerStatsHandler
 * share one object and time is stepped by hand.
 */
#include "ProgressionTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/progression/IEquippedWeaponHolder.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerStatsHandler.h"
#include "game/progression/ProgressionLinks.h"

namespace progression_test {
namespace {

using Dorvane::Characters::PlayerData;
using Dorvane::Characters::PlayerManager;
using Dorvane::Characters::PlayerSkin;
using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;

class CharacterTest : public ProgressionTest {
protected:
    CharacterTest() {
        Write("assets/PlayerManager.json", R"({"$type": "PlayerManager", "m_DefaultCharacter": "Hero", "CharacterDatas": ["Hero"]})");
    }
    // Initializes the hero's cards on the first call only, so a test that needs a saved stack must
    // store it before calling this. The flag starts afresh with each test, as GoogleTest builds a
    // new fixture object every time.
    PlayerData& Hero() {
        PlayerData& hero = Get<PlayerData>("Hero");
        if (!cardsLoaded) hero.m_Cards->Initialize();
        cardsLoaded = true;
        return hero;
    }
    bool cardsLoaded = false;
};

TEST_F(CharacterTest, CardsReachingTheTotalUnlockTheCharacterAsAReward) {
    store.SetInt("HeroCards_save_data", 4);
    PlayerData& hero = Hero();
    EXPECT_FALSE(hero.Unlocked());
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store.GetInt("Hero_unlocked", -1), 0);  // the first read writes what it found
    EXPECT_EQ(hero.CardsNeededToUnlock(), 6);

    hero.AddCards(6, "Chest");
    EXPECT_EQ(store.GetInt("HeroCards_save_data"), 10);
    EXPECT_EQ(store.GetInt("Hero_unlocked"), 1);
    EXPECT_EQ(rewards.rewards, std::vector<std::string>{"Hero"});
    EXPECT_EQ(hero.CardsNeededToUnlock(), 0);
    ASSERT_EQ(analytics.flows.size(), 1u);
    EXPECT_EQ(analytics.flows[0].place, "Chest");
}

// 12 cards exceed the total of 10, so the read itself unlocks and saves. Unlike the unlock through
// AddCards, this one announces no reward.
TEST_F(CharacterTest, AStackThatAlreadyHoldsEnoughUnlocksAtTheFirstRead) {
    store.SetInt("HeroCards_save_data", 12);
    EXPECT_TRUE(Hero().Unlocked());
    EXPECT_EQ(store.GetInt("Hero_unlocked"), 1);
    EXPECT_TRUE(rewards.rewards.empty());
}

TEST_F(CharacterTest, TiersAndSkinsAreSavedAndTheEquippedCharacterFallsBack) {
    PlayerData& hero = Hero();
    EXPECT_EQ(store.GetInt("Hero_Level", -1), 0);  // written back when enabled
    EXPECT_TRUE(hero.Upgrade());
    EXPECT_TRUE(hero.Upgrade());
    EXPECT_FALSE(hero.Upgrade());  // three tiers
    EXPECT_EQ(store.GetInt("Hero_Level"), 2);
    EXPECT_EQ(hero.GetCurrentStat()->Health, 120);
    EXPECT_EQ(hero.GetNextStat(), nullptr);
    // Valid tiers are 0 to 2, so 40 is brought down to 2, the tier with 120 health. Cleanup comes
    // before the read so that the hero goes back to the save.
    store.SetInt("Hero_Level", 40);  // a broken save reads as the last tier, never past the table
    hero.Cleanup();
    EXPECT_EQ(hero.GetCurrentStat()->Health, 120);

    PlayerSkin& gold = Get<PlayerSkin>("Hero_Gold");
    EXPECT_FALSE(gold.Unlocked());
    EXPECT_FALSE(gold.IsNew());
    EXPECT_EQ(store.GetInt("hero_gold_unlocked", -1), 0);
    EXPECT_EQ(store.GetInt("hero_gold_new", -1), 0);
    int raised = 0;
    auto subscription = gold.OnNewState.Subscribe([&] { ++raised; });
    gold.UnlockAsReward(true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(store.GetInt("hero_gold_unlocked"), 1);
    EXPECT_EQ(hero.GetTotalNumberOfNewSkins(), 1);

    EXPECT_EQ(hero.CurrenlyEquippedSkin(), &Get<PlayerSkin>("Hero_Basic"));
    hero.EquipSkin(&gold);
    // The skin is saved under its lowercase id, not under the asset name Hero_Gold used to load
    // it.
    EXPECT_EQ(store.GetString("Hero_EquippedSkinKey"), "hero_gold");

    PlayerManager& manager = Get<PlayerManager>("PlayerManager");
    EXPECT_EQ(manager.CurrenlyEquippedCharacter(), &hero);  // nothing saved: the default
    manager.Cleanup();
    store.SetString("EquippedCharacterKey", "Nobody");
    // A saved name that matches no character gives null; the default applies only when nothing is
    // saved.
    EXPECT_EQ(manager.CurrenlyEquippedCharacter(), nullptr);
    manager.EquipCharacter(&hero);
    EXPECT_EQ(store.GetString("EquippedCharacterKey"), "Hero");
}

// Stands in for the character holding the weapon, so that the damage written by the handler can be
// read back from a plain field.
class FakeKitCharacter final : public engine::Component, public Dorvane::IEquippedWeaponHolder {
    DORVANE_OBJECT(FakeKitCharacter, engine::Component)
public:
    WeaponData* GetEquippedWeaponData() override { return weapon; }
    int GetEquippedWeaponDamage() const override { return damage; }
    void SetEquippedWeaponDamage(int value) override { damage = value; }
    WeaponData* weapon = nullptr;
    int damage = 0;
};

// Supplies the 1.5 health multiplier that the damage is scaled by; the first weapon class can be
// changed to get a level where no scaling is due.
class SniperLevel final : public Dorvane::ILevelProgress {
public:
    int TotalLevelCompleted() const override { return 0; }
    std::optional<WeaponClass> CurrentLevelFirstWeaponClass() const override { return first; }
    float EnemyHealthMultiplierRelativeToFirstWorld() const override { return 1.5f; }
    WeaponClass first = WeaponClass::Sniper;
};

TEST_F(CharacterTest, SniperLevelsScaleTheEquippedWeaponsRealTierAfterOneSecond) {
    for (const WeaponClass first : {WeaponClass::Sniper, WeaponClass::Rifle}) {
        SCOPED_TRACE(static_cast<int>(first));
        Restart();
        SniperLevel level;
        level.first = first;
        // Registered by address, and level lives for one turn of the loop, so the link is cleared
        // at the end of the turn before the object goes away.
        Dorvane::ProgressionLinks::SetLevelProgress(&level);
        store.SetInt("Gun_Level", 3);  // tier 3 is still displayed level 0: the tier, not the level, counts
        WeaponData& gun = Get<WeaponData>("Gun");
        engine::World& world = GameWorld();
        world.SetActiveScene(world.CreateScene("Mission"));
        engine::SceneObject& player = world.CreateObject("Player");
        auto* kit = player.AddComponent<FakeKitCharacter>();
        kit->weapon = &gun;
        kit->damage = 45;
        // Added after the kit has its weapon and damage, so the handler meets a complete holder
        // from its first frame.
        player.AddComponent<Dorvane::Characters::PlayerStatsHandler>();

        for (int frame = 0; frame < 3; ++frame) world.Frame(0.3);
        EXPECT_EQ(kit->damage, 45);  // 0.9 s
        // Brings the total to 1.8 s, past the one-second wait. 45 × 1.5 is 67.5, cut to 67;
        // scaling a second time would show as 100. The rifle turn must stay at 45.
        for (int frame = 0; frame < 3; ++frame) world.Frame(0.3);
        EXPECT_EQ(kit->damage, first == WeaponClass::Sniper ? 67 : 45);  // (40 + Scope_A's 5) × 1.5, truncated
        Dorvane::ProgressionLinks::SetLevelProgress(nullptr);
    }
}

}  // namespace
}  // namespace progression_test
