// Impact effects on a shipped mission: each surface tag shows its own pooled effect and sound, unknown
// tags show nothing, and an effect goes back to its pool after its timer to be used again.
#include "DamageFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/ImpactParticles.h"
#include "game/player/kit/ImpactScript.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Dorvane::Characters::ImpactParticles;
using Tessaly::Brackwell::Legacy::ImpactScript;

class ImpactParticlesTest : public damage_test::DamageFixture {
protected:
    ImpactParticlesTest() {
        // Set before the mission loads. The sink keeps only the group name and drops both numbers,
        // so tests can compare names alone.
        Dorvane::Characters::CharacterSounds::SetSink(
            [this](std::string_view group, float, float) { sounds.emplace_back(group); });
        Load("Mission_01");
    }
    // The sink is static and its lambda captures this fixture. Left in place, it would write into
    // a destroyed object when a later test plays a sound.
    ~ImpactParticlesTest() override { Dorvane::Characters::CharacterSounds::SetSink(nullptr); }

    // The shown effect standing at `at`, if any.
    ImpactScript* EffectAt(const engine::Vec3& at) {
        // Inactive objects are skipped, since an effect that went back to its pool may still stand
        // where it was last shown. Tests find their effect by position alone, so each one needs a
        // spot of its own.
        for (ImpactScript* effect : h.GetWorld().FindObjectsOfType<ImpactScript>())
            if (effect->GetObject().ActiveInHierarchy() && glm::distance(effect->GetTransform().Position(), at) < 1e-4f) return effect;
        return nullptr;
    }

    std::vector<std::string> sounds;
};

TEST_F(ImpactParticlesTest, EachSurfaceTagShowsItsOwnEffectAndSound) {
    ASSERT_NE(ImpactParticles::Instance(), nullptr);
    struct Row {
        const char* tag;
        std::optional<std::string> effect;  // none: nothing shown
        // Compared only for rows that have an effect. The others are checked for an empty sound
        // list instead, so their empty string is never read.
        const char* sound;
    };
    const std::vector<Row> rows = {
        {"Blood", "Impact_Blood", "ImpactBlood"},
        {"Metal", "Impact_Metal", "ImpactMetal"},
        {"Dirt", "Impact_Dirt", "ImpactDirt"},
        {"Concrete", "Impact_Concrete", "ImpactConcrete"},
        {"Wood", "Impact_Wood", "ImpactWood"},
        {"Target", "Impact_Wood", "ImpactWood"},
        {"Glass", std::nullopt, ""},
        {"Player", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        sounds.clear();
        // Each row moves one unit along x, from 1 for Blood to 9 for the empty tag. Effects of
        // earlier rows are still showing, and a shared spot would let one of them pass for the
        // current row's.
        const engine::Vec3 at(x += 1.0f, 1.0f, 3.0f);
        const engine::Vec3 normal(0.0f, 0.0f, -1.0f);
        EXPECT_EQ(ImpactParticles::ShowImpactParticle(row.tag, at, normal, true), row.effect.has_value());
        ImpactScript* effect = EffectAt(at);
        if (!row.effect) {
            EXPECT_EQ(effect, nullptr);
            EXPECT_TRUE(sounds.empty());
            // The checks below dereference the effect, which is null for these rows.
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetObject().Name(), *row.effect);
        // A dot product of 1 between unit vectors means the same direction, so the effect faces
        // out along the surface normal.
        EXPECT_NEAR(glm::dot(effect->GetTransform().Forward(), normal), 1.0f, 1e-4f);
        // Comparing whole lists also rules out a second sound for the same impact.
        EXPECT_EQ(sounds, std::vector<std::string>{row.sound});
    }
    // Without the sound asked for, the effect still shows.
    sounds.clear();
    // Also passes a zero normal, which must not keep the effect from showing. The spot differs in
    // height from all the rows above.
    EXPECT_TRUE(ImpactParticles::ShowImpactParticle("Metal", {0.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, false));
    EXPECT_NE(EffectAt({0.0f, 2.0f, 2.0f}), nullptr);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ImpactParticlesTest, AnEffectGoesBackToItsPoolAfterItsTimerAndIsUsedAgain) {
    const engine::Vec3 first(1.0f, 1.0f, 3.0f);
    ASSERT_TRUE(ImpactParticles::ShowImpactParticle("Blood", first, {0.0f, 1.0f, 0.0f}, false));
    ImpactScript* effect = EffectAt(first);
    ASSERT_NE(effect, nullptr);
    // Checked on both sides of the timer: with a timer of 2 s, the effect is still active at 1.0 s
    // and gone at 2.1 s.
    h.StepSeconds(effect->despawnTimer * 0.5);
    EXPECT_TRUE(effect->GetObject().ActiveSelf());
    h.StepSeconds(effect->despawnTimer * 0.5 + 0.1);
    EXPECT_FALSE(effect->GetObject().ActiveSelf());

    const engine::Vec3 second(2.0f, 1.0f, 3.0f);
    ASSERT_TRUE(ImpactParticles::ShowImpactParticle("Blood", second, {0.0f, 1.0f, 0.0f}, false));
    // Comparing pointers proves reuse: the second impact shows the very object that the first one
    // used, now moved to the new spot.
    EXPECT_EQ(EffectAt(second), effect);
}

TEST_F(ImpactParticlesTest, AnEnemyMissStopsAtTheWallItMeetsWithThatWallsImpact) {
    engine::SceneObject& gunObject = h.GetWorld().CreateObject("Test Gun");
    gunObject.GetTransform().SetPosition({0.0f, 1.0f, -40.0f});
    auto* gun = gunObject.AddComponent<Dorvane::Characters::Behaviours::NPC::GunWeapon>();
    gun->m_HitLayerMask = 1u;
    engine::SceneObject& wall = h.GetWorld().CreateObject("Test Wall");
    wall.GetTransform().SetPosition({0.0f, 1.0f, -30.0f});
    // The wall is 0.5 deep around z = -30, so the face towards the gun at z = -40 lies at -30.25.
    // The aim point at -20 is behind the wall, so a shot that ignored it would end elsewhere.
    wall.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 0.5f});
    h.Step();
    const engine::Vec3 aim(0.0f, 1.0f, -20.0f);
    // The order matters. Both shots end at the same point and no time passes between them, so an
    // effect from Concrete would still be standing there when Untagged was checked.
    for (const char* tag : {"Untagged", "Concrete"}) {
        SCOPED_TRACE(tag);
        wall.SetTag(tag);
        sounds.clear();
        gun->Fire(aim, false);
        EXPECT_NEAR(gun->LastShotEnd().z, -30.25f, 0.01f) << "the miss ends at the wall";
        const bool known = std::string(tag) == "Concrete";
        EXPECT_EQ(EffectAt(gun->LastShotEnd()) != nullptr, known);
        // Searches the list instead of comparing it whole, so other sounds recorded during the
        // shot make no difference.
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "ImpactConcrete") != sounds.end(), known);
    }
}

TEST_F(ImpactParticlesTest, ShippedSurfacesCarryTheirTags) {
    // The bodies bleed, armour and cars ring, walls and the street give dust.
    auto tagOf = [this](const std::string& name) {
        for (engine::Scene* scene : h.GetWorld().Scenes())
            for (engine::SceneObject* root : scene->RootObjects()) {
                std::string found;
                root->ForEachInHierarchy([&](engine::SceneObject& o) {
                    // The walk visits the whole hierarchy and can't stop early, so the empty check
                    // keeps the first match. An object with the right name but an empty tag is
                    // passed over.
                    if (found.empty() && o.Name() == name) found = o.Tag();
                });
                if (!found.empty()) return found;
            }
        return std::string("(missing)");
    };
    EXPECT_EQ(tagOf("mixamorig:Head"), "Blood");
    EXPECT_EQ(tagOf("Parked Car"), "Metal");
    EXPECT_EQ(tagOf("Low Wall"), "Concrete");
    EXPECT_EQ(tagOf("Street"), "Concrete");
    EXPECT_EQ(tagOf("Helmet"), "Metal");
}

}  // namespace
