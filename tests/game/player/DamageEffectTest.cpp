// The hit flash on the scaled clock: its timing at normal and critical health, hits inside its first
// 0.1 s, the slow fade when scoping stops, and a new flash that an older fade must not pull down.
#include "SurvivalFixture.h"

#include "engine/camera/CameraShaker.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterSounds.h"
#include "game/player/PlayerDamageEffect.h"

#include <string>

namespace kit_test {
namespace {

using DamageType = Dorvane::Characters::DamageType;
using Dorvane::Characters::Behaviours::Player::PlayerDamageEffect;

// Drives the shipped damage overlay through real hits on the player's health and watches alpha,
// image fill, camera shakes and sounds over time. Hit() returns the moment of the hit, and RunTo()
// steps to an offset from it, so the checks follow one timeline per hit. SpawnHud() has to come
// before either, since it creates the player and fills the pointers that the tests read. Sounds
// arrive through a sink shared by the whole process, which the fixture holds for its lifetime.
class DamageFlash : public SurvivalFixture {
protected:
    DamageFlash() {
        Dorvane::Characters::CharacterSounds::SetSink([this](std::string_view group, float, float) { sounds.emplace_back(group); });
    }
    // The sink's lambda captures this fixture, so it has to be removed here; a later sound would
    // otherwise write into a destroyed object.
    ~DamageFlash() override { Dorvane::Characters::CharacterSounds::SetSink(nullptr); }

    void SpawnHud() {
        SpawnPlayer({WeaponClass::Pistol});
        engine::World& world = h->GetWorld();
        shaker = world.CreateObject("Main Camera").AddComponent<engine::CameraShaker>();
        // The shipped overlay.
        engine::SceneObject& hud = h->Assets().InstantiateChecked("PlayerDamageOverlay");
        effect = hud.GetComponent<PlayerDamageEffect>();
        ASSERT_NE(effect, nullptr);
        overlay = effect->m_CanvasGroup.Get();
        vignette = effect->m_InnerImage.Get();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(vignette, nullptr);
        EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
        EXPECT_FALSE(vignette->GetObject().ActiveSelf());
        // Fixed here so that the critical pulse can be checked against known bounds, whatever
        // range the overlay asset carries.
        effect->m_CriticalAlphaRange = {0.2f, 0.6f};
        // The order sets the indices used below: images[0] is slash, images[1] bullet and
        // images[2] explosive.
        for (DamageType type : {DamageType::Slash, DamageType::Bullet, DamageType::Explosive}) {
            const engine::Ref<engine::Image>* image = effect->m_DamageEffect.Find(type);
            ASSERT_TRUE(image && *image) << "an overlay for each damage type";
            EXPECT_FLOAT_EQ((*image)->FillAmount(), 0.0f);
            images.push_back(image->Get());
        }
        h->Step();
    }
    // Steps until `seconds` after `from`.
    void RunTo(float from, float seconds) {
        while (Now() < from + seconds - 1e-4f) h->Step();
    }
    float Hit(int amount, DamageType type = DamageType::Bullet) {
        EXPECT_TRUE(playerHealth->DealDamage(amount, type));
        return Now();
    }

    engine::CameraShaker* shaker = nullptr;
    engine::CanvasGroup* overlay = nullptr;
    engine::Image* vignette = nullptr;
    std::vector<engine::Image*> images;
    PlayerDamageEffect* effect = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(DamageFlash, HitsInsideTheFirstTenthAreOneFlashAndLaterHitsAnother) {
    SpawnHud();
    const float first = Hit(10);
    EXPECT_TRUE(effect->IsFlashRunning());
    EXPECT_EQ(shaker->ActiveShakeCount(), 1u);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerHurt"});
    RunTo(first, 0.05f);
    Hit(10);
    EXPECT_EQ(shaker->ActiveShakeCount(), 1u) << "no second shake";
    EXPECT_EQ(sounds.size(), 1u) << "no second sound";
    RunTo(first, 0.5f);
    // At 0.5 s the first flash is still in its hold, so this hit replaces a running flash instead
    // of following a finished one.
    Hit(10, DamageType::Slash);
    EXPECT_EQ(sounds.size(), 2u);
    // A lower bound, because the first shake may or may not have ended by now.
    EXPECT_GE(shaker->ActiveShakeCount(), 1u);
    EXPECT_EQ(effect->DamageImage(), images[0]) << "the slash overlay";
    EXPECT_FLOAT_EQ(images[1]->FillAmount(), 0.0f) << "the replaced flash completed: its image emptied";
}

struct FlashCase {
    const char* what;
    int damage;  // from 100
    // Seconds, counted after the 0.1 s fade-in. A normal flash therefore ends at 0.1 + 1 + 1 = 2.1
    // s and a critical one at 0.1 + 3 + 2 = 5.1 s.
    float hold, fadeOut;
    bool critical;
};

TEST_F(DamageFlash, TheFlashHoldsAndFadesLongerAtCriticalHealth) {
    // 10 damage leaves 90 of 100 health, while 70 leaves 30 and so falls below the 40 % limit.
    const FlashCase cases[] = {
        {"normal", 10, 1.0f, 1.0f, false},
        {"below 40 %", 70, 3.0f, 2.0f, true},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnHud();
        const float at = Hit(c.damage);
        EXPECT_EQ(effect->ShowsCriticalEffect(), c.critical);
        EXPECT_TRUE(vignette->GetObject().ActiveSelf());
        RunTo(at, 0.05f);
        // Half-way through the fade-in. The bounds are wide because time advances in whole frames
        // and the sample may land a little late.
        EXPECT_GT(overlay->Alpha(), 0.2f);
        EXPECT_LT(overlay->Alpha(), 0.9f) << "fades in over 0.1 s";
        RunTo(at, 0.12f);
        EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(images[1]->FillAmount(), 1.0f);
        // 0.05 s before the hold ends: 1.05 s for the normal flash, 3.05 s for the critical one.
        RunTo(at, 0.1f + c.hold - 0.05f);
        EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f) << "held";
        if (c.critical) {
            EXPECT_GE(vignette->Alpha(), 0.2f - 1e-3f) << "pulses between the critical range";
            EXPECT_LE(vignette->Alpha(), 0.6f + 1e-3f);
            EXPECT_TRUE(engine::Tweens::TotalPlaying() > 0);
        } else {
            EXPECT_FLOAT_EQ(vignette->Alpha(), 0.0f) << "one pulse, there and back, is over";
        }
        RunTo(at, 0.1f + c.hold + c.fadeOut * 0.5f);
        EXPECT_GT(overlay->Alpha(), 0.05f);
        EXPECT_LT(overlay->Alpha(), 0.95f) << "fading out";
        RunTo(at, 0.1f + c.hold + c.fadeOut + 0.05f);
        EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
        EXPECT_FALSE(effect->IsFlashRunning());
        EXPECT_FLOAT_EQ(images[1]->FillAmount(), 0.0f);
        // The alpha at which the vignette stopped is not prescribed, only that it no longer
        // changes; a pulse left running would move it within these 20 frames.
        const float pulse = vignette->Alpha();
        h->Step(20);
        EXPECT_FLOAT_EQ(vignette->Alpha(), pulse) << "the completed flash stopped the vignette";
        // The next case needs a player at full health and its own overlay, otherwise the 70 damage
        // would start from 90.
        h->GetWorld().DestroyImmediate(*player);
        h->GetWorld().DestroyImmediate(effect->GetObject());
        h->GetWorld().DestroyImmediate(shaker->GetObject());
        h->Step();
        // SpawnHud() appends, so without this images[1] would still point into the overlay just
        // destroyed.
        images.clear();
    }
}

TEST_F(DamageFlash, ScopingOutFadesSlowlyAndANewHitIsNotPulledDownByThatFade) {
    SpawnHud();
    const float at = Hit(10);
    RunTo(at, 0.3f);
    effect->OnScoping(true);
    EXPECT_TRUE(effect->IsFlashRunning()) << "starting to scope changes nothing";
    effect->OnScoping(false);
    const float stopped = Now();
    // The flash counts as over although the overlay is still fully visible: the slow fade runs
    // apart from it.
    EXPECT_FALSE(effect->IsFlashRunning());
    RunTo(stopped, 0.45f);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f) << "waits 0.5 s";
    RunTo(stopped, 1.5f);
    EXPECT_GT(overlay->Alpha(), 0.05f);
    EXPECT_LT(overlay->Alpha(), 0.95f);
    // Stopping a flash is not completing it, so the step that empties the image has not run.
    EXPECT_FLOAT_EQ(images[1]->FillAmount(), 1.0f) << "the image stays filled";

    // A new hit during that fade: its flash comes up and holds, the old fade no longer touches it.
    const float again = Hit(10);
    // Two hits of 10 leave 80 health, so normal timing applies: 0.6 s is inside the hold, which
    // lasts until 1.1 s, and 2.2 s is just past the end at 2.1 s.
    RunTo(again, 0.6f);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f);
    RunTo(again, 2.2f);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(images[1]->FillAmount(), 0.0f) << "its completion empties the image";
}

}  // namespace
}  // namespace kit_test
