// The crosshair on the kit's rig at a fixed frame step: its size, spread and decay, its visibility, the
// hit and kill marks of the bandits present at its first frame, and its colour by what the aim ray hits.
#include "HudRigFixture.h"

#include "game/characters/Bandit.h"
#include "game/characters/GameLayers.h"
#include "game/flow/Room.h"
#include "game/ui/hud/Crosshair.h"

namespace hud_test {
namespace {

using Tessaly::Brackwell::Interface::Crosshair;
using Dorvane::UI::CrosshairImageHolder;

// Three colours that differ from one another, made of zeros and ones only, so they can be compared
// with == without rounding.
constexpr engine::Color kEnemy{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kHostage{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kDefault{1.0f, 1.0f, 1.0f, 1.0f};

class CrosshairOnTheRig : public HudRig {
protected:
    // The rig with a pistol whose crosshair is 60 wide within (50, 120), a bandit, then the crosshair.
    void SetUp() override {
        // The player comes first, since the settings below are written to the weapon he holds.
        SpawnPlayer({WeaponClass::Pistol});
        BindKeys();
        Gun().DefaultValue = 60.0f;
        Gun().MinMaxScale = {50.0f, 120.0f};
        // Created before the crosshair, because the crosshair plays marks only for bandits present
        // at its first frame.
        bandit = Bandit("Bandit A");
        engine::SceneObject& canvas = HudCanvas(false);
        engine::SceneObject& object = Widget("Crosshair", canvas);
        // Off until every reference and style is set, so the crosshair starts up with its whole
        // setup in place.
        object.SetActive(false);
        crosshair = object.AddComponent<Crosshair>();
        colour = object.AddComponent<Dorvane::CrosshairColorDecider>();
        colour->m_EnemyColor = kEnemy;
        colour->m_HostageColor = kHostage;
        colour->m_DefaultColor = kDefault;
        engine::SceneObject& none = Widget("No Style", object);
        engine::SceneObject& style = Widget("Four Sided", object, {0, 0}, {50, 50});
        group = style.AddComponent<engine::CanvasGroup>();
        holder = style.AddComponent<CrosshairImageHolder>();
        for (int i = 0; i < 4; ++i) holder->Images.emplace_back(Widget("Stroke", style).AddComponent<engine::Image>());
        holder->DotImage.Reset(Widget("Dot", style).AddComponent<engine::Image>());
        // The marks are two canvas groups, so their alphas can be checked apart from each other
        // and from the style's own group.
        engine::SceneObject& hit = Widget("Hit", style);
        holder->m_BodyShotCanvas.Reset(hit.AddComponent<engine::CanvasGroup>());
        engine::SceneObject& kill = Widget("Kill", style);
        holder->m_KillShotCanvas.Reset(kill.AddComponent<engine::CanvasGroup>());
        holder->m_TargetIcon.Reset(Widget("Icon", kill).AddComponent<engine::Image>());
        // The order counts: the pistol's style is the second entry, and the empty first one takes
        // that place in the list.
        crosshair->m_AllStyles = {engine::Ref<engine::SceneObject>(&none), engine::Ref<engine::SceneObject>(&style)};
        object.SetActive(true);
        // Lets the crosshair run its first frames, after which the bandit is known to it and the
        // style is chosen.
        h->Step(2);
    }
    // Returns the health rather than the bandit, as the tests only deal damage. With a maximum of
    // 100, a hit of 30 wounds and one of 1000 kills.
    Dorvane::Characters::Health* Bandit(const std::string& name) {
        engine::SceneObject& object = h->GetWorld().CreateObject(name);
        auto* own = object.AddComponent<Dorvane::Characters::Health>();
        own->SetMaxHealth(100);
        object.AddComponent<Dorvane::Characters::Bandit>();
        return own;
    }
    float Width() const { return crosshair->ActiveRect()->SizeDelta().x; }
    // Damage that is refused fails here, so a missing mark is not mistaken for a crosshair fault.
    static void Hit(Dorvane::Characters::Health& target, int amount) { ASSERT_TRUE(target.DealDamage(amount, Dorvane::Characters::DamageType::Bullet)) << target.CurrentHealth(); }

    Dorvane::Characters::Health* bandit = nullptr;
    Crosshair* crosshair = nullptr;
    Dorvane::CrosshairColorDecider* colour = nullptr;
    engine::CanvasGroup* group = nullptr;
    CrosshairImageHolder* holder = nullptr;
};

TEST_F(CrosshairOnTheRig, TheSizeFollowsTheWeaponTheTargetAndTheShotsAndDecaysPerFrame) {
    ASSERT_EQ(crosshair->ActiveGroup(), group) << "the weapon's style is the four-sided one";
    // The width moves towards its target over several frames, so each check of a resting size
    // first runs enough frames for it to arrive.
    h->Step(40);
    EXPECT_NEAR(Width(), 60.0f, 0.01f) << "at rest";
    aim.hit = &Layered("Bandit Part", Dorvane::GameLayers::Bandit);
    h->Step(40);
    EXPECT_NEAR(Width(), 50.0f, 0.01f) << "on an enemy with no recent shot";
    // Off the enemy the base is 60 again, so the four shots lead to 60 + 4 * 5 = 80. The spread is
    // not yet decaying after these 25 frames.
    aim.hit = nullptr;
    for (int i = 0; i < 4; ++i) crosshair->OnShoot();
    h->Step(25);
    EXPECT_NEAR(Width(), 80.0f, 0.05f) << "four shots add 5 each";
    // The 20 from the first four shots is still held, so 30 more make 20 + 150 = 170. Added to 60
    // that would be 230, but the width stops at the maximum of 120 while the spread itself is not
    // cut.
    for (int i = 0; i < 30; ++i) crosshair->OnShoot();
    // Checked on every frame, since an overshoot on the way to 120 would be gone by the end.
    for (int frame = 0; frame < 29; ++frame) {
        h->Step();
        ASSERT_LE(Width(), 120.0f) << "never past the weapon's maximum";
    }
    EXPECT_NEAR(Width(), 120.0f, 0.05f);
    EXPECT_FLOAT_EQ(crosshair->DeltaScale(), 170.0f) << "held through the sustain";
    // Crosses the end of the sustain, so the next two readings both lie in the decay and their
    // difference is one frame's worth.
    h->Step(3);
    const float first = crosshair->DeltaScale();
    EXPECT_LT(first, 170.0f);
    h->Step();
    EXPECT_FLOAT_EQ(first - crosshair->DeltaScale(), 2.0f) << "2 per frame once the sustain is over";
    // At 2 per frame, 170 takes 85 frames, so 100 are enough to reach zero. It must stop there and
    // not go below.
    h->Step(100);
    EXPECT_FLOAT_EQ(crosshair->DeltaScale(), 0.0f);
    EXPECT_NEAR(Width(), 60.0f, 0.05f);
}

TEST_F(CrosshairOnTheRig, HolsteringFadesItAtTheBlendRateAndAReloadLeavesItVisible) {
    // Empties the weapon first, so the reload has rounds to put in.
    Gun().FillAmmunition(0);
    character->Reload();
    for (int frame = 0; frame < 20; ++frame) {
        h->Step();
        ASSERT_FLOAT_EQ(group->Alpha(), 1.0f) << "disabledVisibility 1 while reloading";
    }
    // The reload has to be over before the holster key is pressed, or the two states would mix.
    // The frame limit makes a reload that never ends fail instead of hang.
    ASSERT_TRUE(h->RunUntil([&] { return !character->IsReloading(); }, 600));
    Press(engine::Key::H);
    ASSERT_TRUE(h->RunUntil([&] { return character->IsHolstered(); }, 120));
    // One frame into the fade before the first reading. The check compares two neighbouring
    // frames, so it does not matter how far the fade has come.
    h->Step();
    const float before = crosshair->Visibility();
    h->Step();
    // A blend rate of 7 at 60 frames a second takes 7/60 of what is left each frame, so about
    // 0.883 of it stays. After 120 more frames practically nothing remains, well below the 0.001
    // asked for.
    EXPECT_NEAR(crosshair->Visibility(), before * (1.0f - 7.0f / 60.0f), 1e-4f);
    h->Step(120);
    EXPECT_LT(group->Alpha(), 0.001f);
}

TEST_F(CrosshairOnTheRig, AHitShowsTheHitMarkAndAKillSoonAfterShowsOnlyTheKillMark) {
    engine::CanvasGroup& hitMark = *holder->m_BodyShotCanvas;
    engine::CanvasGroup& killMark = *holder->m_KillShotCanvas;
    // No frame is run between the damage and the checks, so the mark has to appear with the hit
    // itself and not on the next update.
    Hit(*bandit, 30);
    EXPECT_FLOAT_EQ(hitMark.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(killMark.Alpha(), 0.0f);
    // Short enough for the first hit's fade to be still running when the kill comes, which is the
    // case where the two could clash.
    h->StepSeconds(0.1);
    Hit(*bandit, 1000);
    ASSERT_EQ(bandit->CurrentHealth(), 0);
    EXPECT_FLOAT_EQ(hitMark.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(killMark.Alpha(), 1.0f);
    // Watches every frame of the next second, as a brief return of the hit mark would not show in
    // a single check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        h->Step();
        ASSERT_FLOAT_EQ(hitMark.Alpha(), 0.0f) << "the older hit's fade never brings the hit mark back";
    }
    EXPECT_FLOAT_EQ(killMark.Alpha(), 0.5f) << "the kill mark rests at half";
    EXPECT_TRUE(holder->m_TargetIcon->GetColor() == engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(holder->m_TargetIcon->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(CrosshairOnTheRig, BanditsThatCameLaterAndSwitchedOffMarksPlayNothing) {
    // Made after the crosshair's first frame, so its hits reach no mark.
    Dorvane::Characters::Health* later = Bandit("Bandit B");
    h->Step();
    Hit(*later, 30);
    EXPECT_FLOAT_EQ(holder->m_BodyShotCanvas->Alpha(), 0.0f);
    // The first bandit is one the crosshair does know, so only this switch can keep its hit and
    // its kill from showing.
    crosshair->m_TurnOffHitMarkups = true;
    Hit(*bandit, 30);
    Hit(*bandit, 1000);
    EXPECT_FLOAT_EQ(holder->m_BodyShotCanvas->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(holder->m_KillShotCanvas->Alpha(), 0.0f);
}

TEST_F(CrosshairOnTheRig, TheColourFollowsTheAimHitWithinAFrameAndARoomsEndRestoresIt) {
    // Each row expects another colour than the row before, so a colour left over from the previous
    // hit fails. Interactable things share the enemy colour, and layer 0 falls back to the
    // default.
    const struct {
        int layer;
        engine::Color colour;
    } cases[] = {{Dorvane::GameLayers::Bandit, kEnemy}, {Dorvane::GameLayers::HostageRagdoll, kHostage},
                 {Dorvane::GameLayers::Interactable, kEnemy}, {0, kDefault}};
    for (const auto& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        aim.hit = &Layered("Hit", c.layer);
        h->Step();
        EXPECT_TRUE(holder->DotImage->GetColor() == c.colour);
        for (const auto& stroke : holder->Images) EXPECT_TRUE(stroke->GetColor() == c.colour);
    }
    // The last row left the default colour, so the aim goes back to a bandit first; otherwise the
    // final check would pass without the room doing anything.
    aim.hit = &Layered("Bandit Part", Dorvane::GameLayers::Bandit);
    h->Step();
    engine::SceneObject& roomObject = h->GetWorld().CreateObject("Room");
    auto* room = roomObject.AddComponent<Dorvane::Environment::Room>();
    level->RoomCompleted(*room);
    // Read without running a frame, since the aim is still on the bandit and the next frame could
    // colour the crosshair again.
    EXPECT_TRUE(holder->DotImage->GetColor() == kDefault);
}

}  // namespace
}  // namespace hud_test
