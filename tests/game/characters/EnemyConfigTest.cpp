// Every shipped enemy is assembled in one fixed order: skin model, stats and armour, then the level's
// scaling, whatever order its components wake in.
#include "DamageFixture.h"

#include "engine/assets/AssetSystem.h"
#include "game/characters/AICharacter.h"
#include "game/characters/Armor.h"
#include "game/characters/EnemyConfig.h"
#include "game/flow/LevelController.h"

#include <set>

namespace damage_test {
namespace {

using Dorvane::Characters::Armor;
using Dorvane::Characters::Bandit;
using Dorvane::Characters::EnemyConfig;
using Dorvane::Characters::EnemyModel;

// Checks that an enemy ends up with the health, accuracy and armour its config names, scaled for
// the level. The first test walks the shipped missions and compares each bandit with its own
// config. The second builds one enemy by hand with the config added before or after the bandit and
// expects the same numbers both ways. The last shows that SetStat turns down stats that do not fit
// the weapon and keeps the old ones.
TEST_F(DamageFixture, EveryShippedBanditTakesItsStatsArmourAndScaling) {
    for (int level = 1; level <= 8; ++level) {
        const std::string scene = "Mission_0" + std::to_string(level);
        SCOPED_TRACE(scene);
        // The level number goes in together with the scene, because the health multiplier read
        // next depends on the level.
        Load(scene, level);
        const float multiplier = Dorvane::LevelManager::Instance->GetCurrentEnemyHealthMultiplier();
        for (Bandit* bandit : h.GetWorld().FindObjectsOfType<Bandit>()) {
            SCOPED_TRACE(bandit->GetObject().Name());
            auto* config = bandit->GetComponent<EnemyConfig>();
            ASSERT_NE(config, nullptr);
            // Stops here when the stats are absent, since the lines below read through them.
            ASSERT_NE(config->m_Stats.Get(), nullptr);
            ASSERT_NE(bandit->GetObject().GetComponentInChildren<EnemyModel>(true), nullptr) << "a visible, hittable body";
            // The expected value uses the same rounding function as the game, so this checks that
            // scaling was applied exactly once to the authored health.
            EXPECT_EQ(bandit->GetComponent<Health>()->MaxHealth, Bandit::ScaledHealth(config->m_Stats->MaxHealth, multiplier));
            EXPECT_EQ(config->Accuracy(), config->m_Stats->Accuracy);
            std::set<const Dorvane::Characters::ArmorType*> worn;
            for (const auto& type : config->m_ArmorsEquipped) worn.insert(type.Get());
            // Inactive objects are included, because pieces the enemy does not wear stay on the
            // model switched off and must be checked too.
            for (Armor* armor : bandit->GetObject().GetComponentsInChildren<Armor>(true)) {
                const bool on = worn.count(armor->ArmorType.Get()) > 0;
                EXPECT_EQ(armor->GetObject().ActiveSelf(), on) << armor->GetObject().Name();
                auto* armourHealth = armor->GetComponent<Health>();
                if (on) {
                    // Scaling must raise the current health along with the maximum, or worn armour
                    // would start damaged.
                    EXPECT_EQ(armourHealth->CurrentHealth(), armourHealth->MaxHealth);
                }
            }
        }
        // Guards against a scene without bodies, where the loop above would pass without checking
        // anything.
        EXPECT_GT(h.GetWorld().FindObjectsOfType<Dorvane::Characters::DamageReceiver>().size(), 10u);
    }
}

TEST_F(DamageFixture, ScalingSurvivesEitherWakingOrder) {
    Load("Mission_01");  // ×2
    for (bool configFirst : {true, false}) {
        SCOPED_TRACE(configFirst ? "config wakes first" : "bandit wakes first");
        // The config gets its stats and armour only after it is added, so the batch has to cover
        // the whole build before the enemy is put together.
        h.GetWorld().BeginBatch();
        engine::SceneObject& enemy = h.GetWorld().CreateObject("Late Bandit");
        enemy.AddComponent<Health>();
        auto add = [&] {
            auto* config = enemy.AddComponent<EnemyConfig>();
            config->m_Stats.Reset(h.Assets().Get<Dorvane::Characters::EnemyStats>("Stats_BanditHeavy"));  // 70
            config->m_ArmorsEquipped.emplace_back(h.Assets().Get<Dorvane::Characters::ArmorType>("Armor_Vest"));
        };
        // Only the place of the config among the components changes between the two passes; the
        // health comes first in both.
        if (configFirst) add();
        enemy.AddComponent<Bandit>();
        enemy.AddComponent<Dorvane::Characters::AICharacter>();
        if (!configFirst) add();
        h.GetWorld().EndBatch();
        // 70 from the stats times 2 gives 140; scaling before the stats were applied would leave
        // 70, and scaling twice would give 280.
        EXPECT_EQ(enemy.GetComponent<Health>()->MaxHealth, 140);
        EXPECT_EQ(enemy.GetComponent<Health>()->CurrentHealth(), 140);
        Armor* vest = nullptr;
        // The test adds no armour objects itself, so finding a vest shows that the skin model was
        // put on during assembly.
        for (Armor* armor : enemy.GetComponentsInChildren<Armor>(true))
            if (armor->GetObject().Name() == "Vest") vest = armor;
        ASSERT_NE(vest, nullptr);
        EXPECT_TRUE(vest->GetObject().ActiveSelf());
        EXPECT_EQ(vest->GetComponent<Health>()->MaxHealth, 160) << "worn armour is scaled too";
        for (Armor* armor : enemy.GetComponentsInChildren<Armor>(true)) {
            if (armor == vest) continue;
            // Pieces left off keep 60 for the helmet and 200 for the others, not the doubled 120
            // and 400.
            EXPECT_EQ(armor->GetComponent<Health>()->MaxHealth, armor->GetObject().Name() == "Helmet" ? 60 : 200)
                << "armour left off keeps its authored health";
        }
    }
}

TEST_F(DamageFixture, StatsForAnotherGunAreRefused) {
    Load("Mission_01");
    auto* config = h.GetWorld().FindObjectOfType<EnemyConfig>();
    // The weapon is switched to the pistol first, so that the rifle stats below no longer match
    // it.
    config->m_Weapon.Reset(h.Assets().Get<Dorvane::Characters::EnemyWeaponData>("EnemyWeapon_Pistol"));
    auto* before = config->m_Stats.Get();
    // SetStat reports a refusal through its return value: an empty result means the stats were
    // accepted.
    auto error = config->SetStat(h.Assets().Get<Dorvane::Characters::EnemyStats>("Stats_BanditRifle"));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(" has weapon "), std::string::npos);
    EXPECT_NE(error->find(", but setting "), std::string::npos);
    // A refused call must change nothing, so the config still points to the stats it had.
    EXPECT_EQ(config->m_Stats.Get(), before);
}

}  // namespace
}  // namespace damage_test
