// The aim selection outline: a character's renderers draw on the outline layer only after its room is
// reached and while selected, never after death or with the switch off; the checker selects what the
// aim-hit selector points at only while the player is nearly still. Also the enemy gun's spin and the
// reusable aim ray.
#include "tests/support/EventTestAccess.h"
#include "MotionFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/Character.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/Health.h"
#include "game/flow/Room.h"
#include "game/player/AimHitSelection.h"
#include "game/player/OutlineSelectionChecker.h"
#include "game/player/RayCastHelper.h"
#include "game/player/RotateOnShoot.h"
#include "game/player/SelectionOutline.h"

namespace {

using Dorvane::SelectionOutline;
using kit_test::MotionFixture;

// Reports whatever object the test has set; null means the aim points at nothing. The pointer does
// not own the object, so a test that destroys it must clear the pointer first.
class PointedAt final : public Dorvane::IAimHitSelector {
public:
    engine::SceneObject* object = nullptr;
    engine::SceneObject* HitObject() const override { return object; }
};

class Outlines : public MotionFixture {
protected:
    // The current selector is shared by everything that asks for the aim, so the destructor
    // withdraws it. That happens before the member aim is destroyed, and no pointer to it is left
    // behind for the next test.
    Outlines() { Dorvane::IAimHitSelector::SetCurrent(&aim); }
    ~Outlines() override { Dorvane::IAimHitSelector::SetCurrent(nullptr); }

    // A character in a room: two body parts with renderers on the bandit layer.
    SelectionOutline& Bandit(bool inRoom = true) {
        // Without a room the bandit has no parent and the room member stays null, so such a test
        // must not raise OnRoomReached.
        engine::SceneObject* parent = nullptr;
        if (inRoom) {
            engine::SceneObject& roomObject = h->GetWorld().CreateObject("Room 1");
            room = roomObject.AddComponent<Dorvane::Environment::Room>();
            parent = &roomObject;
        }
        bandit = &h->GetWorld().CreateObject("Bandit", parent);
        bandit->SetLayer(17);
        health = bandit->AddComponent<Dorvane::Characters::Health>();
        health->SetMaxHealth(100);
        bandit->AddComponent<Dorvane::Characters::Character>();
        for (const char* name : {"Spine", "Head"}) {
            engine::SceneObject& part = h->GetWorld().CreateObject(name, bandit);
            part.SetLayer(17);
            parts.push_back(part.AddComponent<engine::MeshRenderer>());
        }
        // Added last, when the health, the character and both renderers already exist under the
        // bandit. The step after it lets the outline set itself up before a test uses it.
        auto* outline = bandit->AddComponent<SelectionOutline>();
        outline->m_SelectionColor = {0.0f, 1.0f, 0.0f, 1.0f};
        h->Step();
        return *outline;
    }
    // Needs every part to be outlined, but is also true for an empty list, so it says something
    // only after Bandit has filled parts.
    bool Outlined() const {
        for (engine::MeshRenderer* part : parts)
            if (part->RenderLayer() != SelectionOutline::OUTLINE_LAYER) return false;
        return true;
    }
    // Checks the renderer's layer and the object's layer separately, because the outline may
    // change the first and must leave the second alone.
    bool OnBanditLayer() const {
        for (engine::MeshRenderer* part : parts)
            if (part->RenderLayer() != 17 || part->GetObject().Layer() != 17) return false;
        return true;
    }

    PointedAt aim;
    Dorvane::Environment::Room* room = nullptr;
    engine::SceneObject* bandit = nullptr;
    Dorvane::Characters::Health* health = nullptr;
    std::vector<engine::MeshRenderer*> parts;
};

TEST_F(Outlines, SelectingOutlinesOnlyOnceTheRoomIsReachedAndDeathEndsIt) {
    SelectionOutline& outline = Bandit();
    EXPECT_EQ(parts[0]->GetColorParameter(engine::PropertyId::Of("_OutlineColor"), {}), outline.SelectionColor()) << "the outline colour is set";
    // Selecting this early is ignored without an error, and the test selects again once the room
    // is reached.
    outline.OnSelect();
    EXPECT_FALSE(Outlined()) << "the player has not reached the room";

    engine::EventTestAccess::Raise(room->OnRoomReached);
    outline.OnSelect();
    EXPECT_TRUE(Outlined());
    for (engine::MeshRenderer* part : parts) EXPECT_EQ(part->GetObject().Layer(), 17) << "bullets and rays still see a bandit";
    outline.OnDeselect();
    EXPECT_TRUE(OnBanditLayer());

    outline.OnSelect();
    // A hit of 1000 against a maximum health of 100 kills in one blow.
    health->DealDamage(1000, Dorvane::Characters::DamageType::Bullet);
    EXPECT_TRUE(OnBanditLayer()) << "death deselects";
    outline.OnSelect();
    EXPECT_FALSE(Outlined()) << "and it cannot be selected again";
}

TEST_F(Outlines, OutsideARoomOrWithTheSwitchOffNothingIsOutlined) {
    SelectionOutline& outline = Bandit(false);
    outline.OnSelect();
    EXPECT_FALSE(Outlined());
    // Does by hand what reaching the room does for a bandit that has one; this bandit has no room
    // to wait for.
    outline.EnableOutline();
    // With the outline itself enabled, the switch is now the only thing that can hold it back. It
    // is static and so shared by all outlines, and the test leaves it on again.
    SelectionOutline::EnableHullOutline = false;
    outline.OnSelect();
    EXPECT_FALSE(Outlined());
    SelectionOutline::EnableHullOutline = true;
    outline.OnSelect();
    EXPECT_TRUE(Outlined());
}

TEST_F(Outlines, TheCheckerSelectsWhatTheAimPointsAtOnlyWhileThePlayerIsNearlyStill) {
    Tessaly::Brackwell::Movement& m = Rig();
    auto* checker = rig->AddComponent<Dorvane::OutlineSelectionChecker>();
    Settle();
    SelectionOutline& outline = Bandit();
    engine::EventTestAccess::Raise(room->OnRoomReached);

    aim.object = &parts[1]->GetObject();  // the head: the outline is on its parent
    h->Step();
    EXPECT_EQ(checker->Selected(), &outline);
    EXPECT_TRUE(Outlined());

    character->move = {0.0f, 1.0f};
    // The aim may be cleared only when the speed is above 0.2. While the player is nearly still,
    // the checker would drop the selection at once.
    ASSERT_TRUE(h->RunUntil([&] { return glm::length(m.GetVelocity()) > 0.2f; }, 60));
    aim.object = nullptr;
    h->Step(3);
    EXPECT_TRUE(Outlined()) << "while moving the last selection stays";

    character->move = {0.0f, 0.0f};
    // At 0.2 or below the checker looks at the aim again. One more step lets it find null and
    // deselect.
    ASSERT_TRUE(h->RunUntil([&] { return glm::length(m.GetVelocity()) <= 0.2f; }, 120));
    h->Step();
    EXPECT_EQ(checker->Selected(), nullptr);
    EXPECT_TRUE(OnBanditLayer());
}

TEST_F(Outlines, ADestroyedSelectionIsForgottenSafely) {
    auto* checker = characterObject->AddComponent<Dorvane::OutlineSelectionChecker>();
    Bandit();
    engine::EventTestAccess::Raise(room->OnRoomReached);
    aim.object = bandit;
    h->Step();
    ASSERT_NE(checker->Selected(), nullptr);
    // With the aim cleared first, the checker's own memory of the selection is what is left
    // pointing at the bandit. The next step must cope with that, although the object is gone.
    aim.object = nullptr;
    h->GetWorld().DestroyImmediate(*bandit);
    // These renderers were destroyed along with the bandit, so the pointers may no longer be used.
    parts.clear();
    h->Step();
    EXPECT_EQ(checker->Selected(), nullptr);
}

TEST_F(MotionFixture, AnEnemyGunShotSpinsThePartAFullTurn) {
    engine::SceneObject& gun = h->GetWorld().CreateObject("EnemyGun");
    auto* weapon = gun.AddComponent<Dorvane::Characters::Behaviours::NPC::GunWeapon>();
    engine::SceneObject& drum = h->GetWorld().CreateObject("Drum", &gun);
    auto* spin = gun.AddComponent<Dorvane::RotateOnShoot>();
    spin->m_ObjectToRotate = &drum;
    // At 720 degrees a second a full turn takes 0.5 seconds, so the 0.6 seconds further down are
    // enough to finish one.
    spin->m_RotationSpeed = 720.0f;
    h->Step();
    engine::EventTestAccess::Raise(weapon->OnShoot);
    h->Step(6);
    EXPECT_TRUE(spin->IsTurning());
    // DeltaAngle gives the signed difference the short way round, so the absolute value accepts a
    // turn in either direction.
    EXPECT_GT(std::fabs(engine::math::DeltaAngle(0.0f, drum.GetTransform().LocalEulerAngles().z)), 1.0f);
    const float atSecondShot = drum.GetTransform().LocalEulerAngles().z;
    engine::EventTestAccess::Raise(weapon->OnShoot);  // a new shot restarts the turn from where the part is
    h->StepSeconds(0.6);
    EXPECT_FALSE(spin->IsTurning());
    // A whole turn ends at the angle it began from, so the difference from the second shot's angle
    // is near zero. Had the second shot only let the first turn finish, the part would be back at
    // its original angle instead.
    EXPECT_NEAR(engine::math::DeltaAngle(atSecondShot, drum.GetTransform().LocalEulerAngles().z), 0.0f, 0.5f) << "a whole turn";
    gun.SetActive(false);
    gun.SetActive(true);
    engine::EventTestAccess::Raise(weapon->OnShoot);
    h->Step();
    EXPECT_TRUE(spin->IsTurning()) << "listens again after a re-enable";
}

TEST_F(MotionFixture, TheAimRayReportsTheNearestHitOnItsMaskOrNothing) {
    Box("Crate", {0.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, 17);
    h->Step();
    Dorvane::RayCastHelper ray({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, engine::LayerBit(17));
    engine::RaycastHit hit;
    ASSERT_TRUE(ray.RayShoot(hit));
    // The box is 1 deep and centred at z = 5, so its near face lies at 5 - 0.5 = 4.5 from the
    // ray's start at z = 0.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ray.SetFirePointAndDirection({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_FALSE(ray.RayShoot(hit));
    // The same hit was filled by the crate before, so this shows that a miss clears the old
    // result.
    EXPECT_EQ(hit.object, nullptr);
    // A bit combined with its own inverse gives an empty mask. The ray points at the crate again
    // but may hit no layer.
    Dorvane::RayCastHelper masked({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, engine::LayerBit(0) & ~engine::LayerBit(0));
    EXPECT_FALSE(masked.RayShoot(hit));
}

}  // namespace
