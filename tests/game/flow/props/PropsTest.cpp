// The missions' props in a bare world: breakable props break once while the train repeats, window
// styles come in pairs, a window is revealed once, the material swap keeps what did not load, the
// backdrop scrolls without a gap, and the noise's layers.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "framework/RandomNumber.h"
#include "game/GameModule.h"
#include "game/flow/props/BreakableProps.h"
#include "game/flow/props/HighResMaterialSwapper.h"
#include "game/flow/props/ObjectVibration.h"
#include "game/flow/props/ScrollingEnvironment.h"
#include "game/flow/props/Windows.h"
#include "game/characters/Health.h"
#include "game/player/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using namespace Dorvane;

// Builds small scenes by hand in the fixture's harness world and checks how mission props react to
// hits, distance, loading and time. A test creates objects, adds the component, fills its fields,
// lets it start by activating the object or stepping the world where that is needed, and then
// triggers it through its own methods or the clock. The window styles draw on a random generator
// whose seed is static and outlives the test, so that test sets and clears it. The noise checks
// call a static function and need no scene.
class Props : public ::testing::Test {
protected:
    // Member h is constructed before this body runs, so the types are registered with the harness
    // in place and before a test adds its first component.
    Props() { RegisterGameTypes(); }
    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return h.GetWorld().CreateObject(name, parent);
    }
    engine::testing::Harness h;
};

TEST_F(Props, ABreakablePropBreaksOnceWhileTheTrainBreaksOnEveryBlast) {
    // Both rounds break the crate in the same way; they differ only in what the pieces must look
    // like once they have settled.
    for (bool turnOffs : {false, true}) {
        SCOPED_TRACE(turnOffs ? "with the turn-offs" : "without the turn-offs");
        engine::SceneObject& prop = Make("Crate");
        // The prop stays inactive while its component is wired, so activation finds the fields
        // filled. The checks right after activation need no step: the pieces are already hidden
        // and their bodies kinematic.
        prop.SetActive(false);
        engine::SceneObject& intact = Make("Intact", &prop);
        auto* intactCollider = intact.AddComponent<engine::BoxCollider>();
        engine::SceneObject& pieces = Make("Pieces", &prop);
        std::vector<engine::Rigidbody*> bodies;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& piece = Make("Piece", &pieces);
            // The centres lie at x = -0.3, 0 and 0.3 and the boxes are 0.3 wide, so the pieces
            // touch without overlapping and are not pushed apart by their own contacts.
            piece.GetTransform().SetLocalPosition({0.3f * static_cast<float>(i - 1), 0.5f, 0.0f});
            piece.AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            bodies.push_back(piece.AddComponent<engine::Rigidbody>());
        }
        auto* effect = prop.AddComponent<Utilities::ObjectBrokenEffect>();
        effect->m_ActualObject.Reset(&intact);
        effect->m_Collider.Reset(intactCollider);
        effect->m_BrokenObject.Reset(&pieces);
        effect->GetPhysicsBodies();
        effect->m_IntractableLayer = 1u << 15;
        effect->m_TurnOffColliderAfterBroken = turnOffs;
        effect->m_TurnOffPhysicAfterBroken = turnOffs;
        prop.SetActive(true);
        EXPECT_FALSE(pieces.ActiveSelf());
        EXPECT_TRUE(bodies[0]->IsKinematic());

        engine::SceneObject& bandit = Make("Bandit");
        bandit.SetLayer(17);
        engine::Collision touch;
        touch.object = &bandit;
        // The handler is called directly with only the object filled in, so the layer is what
        // decides: 17 is outside a mask that has just bit 15.
        effect->OnCollisionEnter(touch);
        EXPECT_FALSE(effect->IsBroken()) << "a body on another layer";
        // This blast breaks the prop. The bullet on a matching layer and the second blast that
        // follow must both leave the count at one.
        effect->TakeDamage(100, 10.0f, prop.GetTransform().Position() + engine::Vec3(0.0f, 0.0f, -1.0f));
        engine::SceneObject& bullet = Make("Bullet");
        bullet.SetLayer(15);
        touch.object = &bullet;
        effect->OnCollisionEnter(touch);
        effect->TakeDamage(100, 10.0f, prop.GetTransform().Position());
        EXPECT_EQ(effect->BreakCount(), 1);
        EXPECT_FALSE(intact.ActiveSelf());
        EXPECT_FALSE(intactCollider->Enabled());
        EXPECT_TRUE(pieces.ActiveSelf());
        h.GetTime().SetTimeScale(0.25f);
        // At a time scale of 0.25 these 1.6 real seconds are only 0.4 s of game time, so the
        // turn-offs are expected by the real clock even in slow motion.
        h.StepSeconds(1.6);  // real time
        h.GetTime().SetTimeScale(1.0f);
        // Without the turn-offs the broken pieces stay dynamic and keep their colliders; with them
        // both are switched off again.
        for (engine::Rigidbody* body : bodies) EXPECT_EQ(body->IsKinematic(), turnOffs);
        for (auto& collider : effect->m_ColliderObjectList) EXPECT_EQ(collider->Enabled(), !turnOffs);
        // Takes the broken crate out of the world, since the next round builds its own at the same
        // place.
        prop.SetActive(false);
    }

    engine::SceneObject& train = Make("Train");
    engine::SceneObject& carriage = Make("Carriage", &train);
    engine::SceneObject& wreck = Make("Wreck", &train);
    engine::SceneObject& piece = Make("Wagon", &wreck);
    piece.AddComponent<engine::BoxCollider>();
    auto* wagon = piece.AddComponent<engine::Rigidbody>();
    auto* explosion = train.AddComponent<Utilities::TrainExplosion>();
    explosion->m_ActualTrain.Reset(&carriage);
    explosion->m_BrokenTrain.Reset(&wreck);
    explosion->m_Rigidbodies.emplace_back(wagon);
    // The wreck was created active, so the train needs this step to start and hide it.
    h.Step();
    EXPECT_FALSE(wreck.ActiveSelf());
    EXPECT_TRUE(wagon->IsKinematic());
    // The train has no latch like the crate's: three blasts count as three breaks, while the
    // carriage stays hidden and the wreck shown.
    for (int blast = 0; blast < 3; ++blast) explosion->TakeDamage(100, 10.0f, engine::Vec3(0.0f));
    EXPECT_EQ(explosion->BreakCount(), 3) << "the train breaks on every blast";
    EXPECT_TRUE(wreck.ActiveSelf());
    EXPECT_FALSE(carriage.ActiveSelf());
    EXPECT_FALSE(wagon->IsKinematic());
}

TEST_F(Props, WindowStylesComeInPairs) {
    engine::SceneObject& facade = Make("Facade");
    std::vector<engine::SceneObject*> windows;
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& window = Make("Window_" + std::to_string(i), &facade);
        for (int style = 0; style < 4; ++style) Make("Style" + std::to_string(style), &window);
        windows.push_back(&window);
    }
    // Written in capitals to test the match without case, and given only three children, so it is
    // counted among the 13 windows but has no complete second pair.
    engine::SceneObject& shortWindow = Make("WINDOW short", &facade);
    for (int style = 0; style < 3; ++style) Make("Style", &shortWindow);
    Make("Door", &facade);
    auto* styles = facade.AddComponent<RandomizeWindowStyles>();
    styles->m_WindowName = "Window";
    // Called after the name is set and after the windows exist, because the list is built from the
    // facade's children at this moment.
    styles->GetWindows();
    EXPECT_EQ(styles->m_AllWindows.size(), 13u) << "names matched without case; the door is not a window";
    // A fixed seed makes the draws repeatable, so the later check that both pairs turn up does not
    // depend on luck.
    KorvaKit::Utilities::RandomNumber::SetSeed("windows");
    std::set<bool> pairsSeen;
    for (int round = 0; round < 4; ++round) {
        styles->Randomize();
        for (engine::SceneObject* window : windows) {
            // Style 0 tells which pair was drawn, and the other three must agree with it: style 1
            // the same, styles 2 and 3 the opposite.
            const bool low = window->Child(0)->ActiveSelf();
            EXPECT_EQ(window->Child(1)->ActiveSelf(), low);
            EXPECT_NE(window->Child(2)->ActiveSelf(), low) << "0 and 1 or 2 and 3, never a mix";
            EXPECT_EQ(window->Child(3)->ActiveSelf(), !low);
            pairsSeen.insert(low);
        }
    }
    // The set holds true and false only if both pairs appeared somewhere in the 48 draws of four
    // rounds over twelve windows.
    EXPECT_EQ(pairsSeen.size(), 2u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(shortWindow.Child(i)->ActiveSelf()) << "too few styles: left as it is";
    // The seed is shared by the whole program, so it is cleared to keep later users from repeating
    // this sequence.
    KorvaKit::Utilities::RandomNumber::ClearSeed();
}

TEST_F(Props, AWindowIsRevealedOnceWhenThePlayerFirstComesNear) {
    engine::MeshMaterial glass;
    glass.m_Floats = {{"_Transparency", 0.9f}};
    engine::SceneObject& window = Make("Window");
    window.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    window.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&glass);
    auto* reveal = window.AddComponent<RevealWindow>();
    // The upper value of 1.0 is deliberately different from the material's 0.9, so that the check
    // after the first step shows it being replaced.
    reveal->m_MinMaxAlpha = {0.2f, 1.0f};
    reveal->m_MinDistanceToReveal = 5.0f;
    reveal->m_RevealDuration = 0.5f;
    engine::SceneObject& player = Make("Player");
    player.SetTag("Player");
    player.AddComponent<Characters::Health>();
    player.AddComponent<Characters::Player>();
    h.Step();
    EXPECT_FLOAT_EQ(reveal->m_MinMaxAlpha.y, 0.9f) << "the starting value comes from the material";

    h.StepSeconds(1.0);
    EXPECT_FALSE(reveal->Revealing()) << "10 units away";
    // The window is at z = 10, so the player is now 4.5 units away, inside the limit of 5.
    player.GetTransform().SetPosition({0.0f, 0.0f, 5.5f});
    h.Step();
    EXPECT_TRUE(reveal->Revealing());
    // The component is disabled while the fade is still running, so the fade has to go on without
    // the component's own updates.
    EXPECT_FALSE(reveal->Enabled());
    h.StepSeconds(0.6);
    EXPECT_NEAR(reveal->Transparency(), 0.2f, 1e-3f);
    player.GetTransform().SetPosition({0.0f, 0.0f, -50.0f});
    // The player is 60 units away by now; a reveal that followed the distance would have raised
    // the transparency again.
    h.StepSeconds(1.0);
    EXPECT_NEAR(reveal->Transparency(), 0.2f, 1e-3f) << "stays revealed";
}

TEST_F(Props, TheMaterialSwapKeepsTheSlotsThatDidNotLoad) {
    engine::MeshMaterial brick;
    engine::MeshMaterial roof;
    engine::MeshMaterial plain;
    engine::SceneObject& house = Make("House");
    auto* wall = Make("Wall", &house).AddComponent<engine::MeshRenderer>();
    wall->SetSharedMaterial(&brick);
    auto* top = Make("Roof", &house).AddComponent<engine::MeshRenderer>();
    top->SetSharedMaterial(&roof);
    auto* door = Make("Door", &house).AddComponent<engine::MeshRenderer>();
    door->SetSharedMaterial(&plain);
    house.SetActive(false);
    auto* swapper = house.AddComponent<HighResMaterialSwapper>();
    swapper->GetRenderers();
    ASSERT_EQ(swapper->m_MaterialMap.size(), 3u) << "one entry per material";
    // The entries follow the order of the renderers: 0 is the wall's brick, 1 the roof's material
    // and 2 the door's, which is left without a version.
    swapper->m_MaterialMap[0].Value = engine::AssetReference{"UptownFacade"};
    swapper->m_MaterialMap[1].Value = engine::AssetReference{"NoSuchMaterial"};
    house.SetActive(true);
    // Loading takes a number of steps that the test does not fix, so it polls until the swap is
    // applied and gives up at the limit.
    ASSERT_TRUE(h.RunUntil([&] { return swapper->Applied(); }, 120));
    // A null material would also differ from brick and pass the next check, so it is ruled out
    // first.
    ASSERT_NE(wall->SharedMaterial(), nullptr);
    EXPECT_NE(wall->SharedMaterial(), &brick) << "a loaded version replaces its slot";
    EXPECT_EQ(top->SharedMaterial(), &roof) << "a version that failed to load keeps the slot's material";
    EXPECT_EQ(door->SharedMaterial(), &plain) << "an entry without a version keeps it too";
}

TEST_F(Props, TheBackdropScrollsOneTileLengthPerDurationWithoutAGap) {
    engine::SceneObject& backdrop = Make("Backdrop");
    engine::SceneObject& tile = Make("Tile", &backdrop);
    // The z scale is the tile's length. With a duration of 2 s the backdrop moves 40 / 2 = 20
    // units per second.
    tile.GetTransform().SetLocalScale({1.0f, 1.0f, 40.0f});
    auto* scrolling = backdrop.AddComponent<Utilities::ScrollingEnvironment>();
    scrolling->m_ScrollingObject.Reset(&tile);
    scrolling->m_ScrollingDuration = 2.0f;
    h.Step();
    ASSERT_NE(scrolling->Copy(), nullptr);
    // Fifty steps of 0.1 s make 5 s, or two and a half tile lengths, so the loop covers the
    // moments when a tile is moved back.
    for (int i = 0; i < 50; ++i) {
        h.StepSeconds(0.1);
        const float a = tile.GetTransform().Position().z;
        const float b = scrolling->Copy()->GetTransform().Position().z;
        // Which tile is ahead changes as they take turns, hence the absolute difference.
        EXPECT_NEAR(std::fabs(a - b), 40.0f, 0.05f) << "the tiles stay one length apart";
        // The rear tile stays between -40 and 0 and the other is one length ahead, so the pair
        // keeps covering the same stretch.
        EXPECT_LE(std::min(a, b), 0.05f);
        EXPECT_GE(std::min(a, b), -40.05f);
    }
}

TEST_F(Props, NoiseLayersWeighByPersistanceAndABurstRateOfOneStaysFinite) {
    // One layer alone against two: the second layer is weighed 0.2 and the sum divided by 1.2.
    for (float time : {0.3f, 1.7f, 4.2f}) {
        const engine::Vec2 one = NoiseGen::Shake2D(1.0f, 0.98f, 1, 0.2f, 20.0f, 0.5f, 2, time);
        const engine::Vec2 two = NoiseGen::Shake2D(1.0f, 0.98f, 2, 0.2f, 20.0f, 0.5f, 2, time);
        // Undoes two = (one + 0.2 * second) / 1.2. Were both layers weighed equally, the result
        // would be 3 * second - 2 * one, which can reach 5 in size and break the bounds below.
        const engine::Vec2 second = (two * 1.2f - one) / 0.2f;  // the second layer on its own, burst applied
        EXPECT_LE(std::fabs(second.x), 1.2f);
        EXPECT_LE(std::fabs(second.y), 1.2f);
        EXPECT_NEAR(NoiseGen::Shake2D(3.0f, 0.98f, 2, 0.2f, 20.0f, 0.5f, 2, time).x, 3.0f * two.x, 1e-4f) << "amplitude scales";
    }
    // One minus a rate of one is zero, and dividing by that would give infinity or NaN, which the
    // check below rejects.
    const engine::Vec2 edge = NoiseGen::Shake2D(1.0f, 1.0f, 2, 0.2f, 20.0f, 1.0f, 2, 2.0f);
    EXPECT_TRUE(std::isfinite(edge.x) && std::isfinite(edge.y));
}

}  // namespace
