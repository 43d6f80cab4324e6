// The third-person view in a shipped mission with the shipped player: the start pose behind the reveal,
// then the run; near each spot the blend back into first person (crouch, upright and lean spots with their
// times, holster and slide); the view again after a room's completion, not after the last room's.
#include "engine/anim/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/player/MatchFirstPersonMovement.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerCover.h"
#include "game/player/PlayerModel.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/player/kit/Bootstraper.h"
#include "game/player/kit/Character.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/WeaponInventory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Dorvane::Characters::Behaviours::Player;
using Dorvane::Characters::Player;
using Dorvane::Environment::Room;
using CoverType = PlayerCover::CoverType;

// Plays the first mission with the real player and follows the hand-over between the third-person
// camera and the one at the player's eye. Load brings up the scene, collects the components the
// tests watch and waits for the model, so it must come before anything else in a test. From there
// a test lets frames run until the view changes and compares the moments. Killing a room's bandits
// is how a test moves the mission on. Each Load replaces the scene, and with it all the pointers
// kept here.
class ThirdPersonView : public ::testing::Test {
protected:
    ThirdPersonView() {
        // Types are registered first, as scenes and assets name their components by type.
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // The results are dropped: these calls are there to have the three assets loaded before a
        // scene starts.
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
        h.Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    }

    void Load(bool skipPose = false) {
        h.LoadScene("Mission_01");
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        view = ThirdPersonBehaviour::Instance;
        ASSERT_NE(view, nullptr) << "the player carries the third-person rig";
        // Set before the frames below run, so the choice is in place while the view is starting
        // up.
        view->m_SkipPosingAtStart = skipPose;
        run = player->GetComponent<MoveAlongSpline>();
        walk = player->GetComponent<MoveToTarget>();
        kit = player->AssetCharacter();
        firstPerson = player->GetEyeTransform()->GetComponent<engine::VirtualCamera>();
        // The search includes inactive objects because the depth camera is switched off while the
        // third-person view shows.
        for (engine::Camera* camera : player->GetObject().GetComponentsInChildren<engine::Camera>(true))
            if (camera->GetObject().Name() == "DepthCamera") depth = &camera->GetObject();
        ASSERT_TRUE(run && walk && kit && firstPerson && depth && view->m_VCam && view->m_BlendSettings);
        ASSERT_TRUE(h.RunUntil([&] { return view->HasModel(); }, 60)) << "the model loads";
    }
    Room& RoomNamed(const std::string& name) {
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>())
            if (room->GetObject().Name() == name) return *room;
        // A wrong name fails the test, yet a reference must still be returned, so some other room
        // stands in. The scene has to hold at least one.
        ADD_FAILURE() << "no room " << name;
        return *h.GetWorld().FindObjectOfType<Room>();
    }
    static void KillBandits(Room& room) {
        for (Dorvane::MissionCharacter* bandit : room.GetAllEnemies()) {
            // The cast to a reference throws if a bandit is not a Character, so a wrong type
            // cannot pass as a kill.
            auto& body = dynamic_cast<Dorvane::Characters::Character&>(*bandit);
            // Damage equal to the remaining health is just enough to kill, however much the bandit
            // has left.
            body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth(), Dorvane::Characters::DamageType::Bullet);
        }
    }
    // Entry 0 is the blend into third person and entry 1 the one back to first person. An index
    // beyond the list throws.
    float Blend(std::size_t index) const { return view->m_BlendSettings->m_CustomBlends.at(index).m_Blend.m_Time; }
    double Now() { return h.GetTime().TimeSinceStart(); }
    // Both cameras are live during a blend, so third person alone is established only once the
    // eye's camera is no longer live.
    bool ThirdPersonLive() const { return view->m_VCam->IsLive() && !firstPerson->IsLive(); }

    engine::testing::Harness h;
    Player* player = nullptr;
    ThirdPersonBehaviour* view = nullptr;
    MoveAlongSpline* run = nullptr;
    MoveToTarget* walk = nullptr;
    Tessaly::Brackwell::Character* kit = nullptr;
    engine::VirtualCamera* firstPerson = nullptr;
    engine::SceneObject* depth = nullptr;
};

TEST_F(ThirdPersonView, TheStartPoseHoldsTheRunUntilItIsHalfwayThenTheRunStarts) {
    Load();
    EXPECT_TRUE(view->IsShowingThirdPersonCamera());
    EXPECT_TRUE(ThirdPersonLive());
    EXPECT_EQ(view->m_VCam->Priority(), 100);
    EXPECT_FALSE(depth->ActiveSelf());
    EXPECT_TRUE(view->Mesh()->ActiveSelf());
    // The run waits although the mission has started, and the walk to the target is disabled with
    // it.
    EXPECT_FALSE(run->Move()) << "the pose plays first";
    EXPECT_FALSE(walk->Enabled());
    EXPECT_EQ(view->Animator()->GetInt("InitialPose"), 0);
    EXPECT_FLOAT_EQ(Blend(0), 0.0f) << "the cut into the pose is instant";
    const engine::Vec3 before = view->m_VCam->FollowOffset();

    const double start = Now();
    ASSERT_TRUE(h.RunUntil([&] { return run->Move(); }, 60 * 5));
    // Half of the two-second pose, after its 0.2 s fade in.
    EXPECT_NEAR(Now() - start, 1.0, 0.35);
    EXPECT_EQ(view->Animator()->GetInt("InitialPose"), -1);
    EXPECT_FLOAT_EQ(Blend(0), view->m_DefaultEaseInTime);
    EXPECT_TRUE(walk->Enabled());
    EXPECT_TRUE(view->Follower()->Enabled());
    // The camera zooms toward its offset over five seconds.
    const engine::Vec3 during = view->m_VCam->FollowOffset();
    EXPECT_NE(during, before);
    // Differing from both ends shows that the zoom is under way, neither waiting nor finished in
    // one jump.
    EXPECT_NE(during, view->m_VCamZoomInOffset);
    h.StepSeconds(5.0);
    EXPECT_NEAR(glm::length(view->m_VCam->FollowOffset() - view->m_VCamZoomInOffset), 0.0f, 1e-3f);
}

TEST_F(ThirdPersonView, SkippingThePoseStartsTheRunAtOnceAtTheZoomedOffset) {
    Load(true);
    // No frames are run after Load, so the run must have started by the time the model was there.
    EXPECT_TRUE(run->Move());
    EXPECT_EQ(view->m_VCam->FollowOffset(), view->m_VCamZoomInOffset);
    EXPECT_FLOAT_EQ(Blend(0), view->m_DefaultEaseInTime);
}

TEST_F(ThirdPersonView, NearTheSpotTheViewBlendsBackWithTheSpotsTimeHolsterAndLean) {
    struct Case {
        const char* name;
        CoverType cover;
        float delay;
        bool holsters;
        const char* leanBool;
        float slideX;
    };
    // The animator's lean is named for the side opposite to the cover's: a left lean spot sets
    // Lean Right and slides the mesh to +0.8, a right one sets Lean Left and slides it to -0.8.
    // Crouching is the one kind that keeps the weapon in hand.
    const Case cases[] = {
        {"upright", CoverType::None, 0.5f, true, nullptr, 0.0f},
        {"crouch", CoverType::Crouch, 0.5f, false, nullptr, 0.0f},
        {"lean left", CoverType::LeanLeft, 0.8f, true, "Lean Right", 0.8f},
        {"lean right", CoverType::LeanRight, 0.8f, true, "Lean Left", -0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        Room& first = RoomNamed("Room 1");
        // The shipped spot's own cover, or a new one, set to the case's kind.
        PlayerCover* spot = first.StandingPosition()->GetComponent<PlayerCover>();
        if (!spot) spot = first.StandingPosition()->AddComponent<PlayerCover>();
        // Changed while the player is still on the way, so the view finds the case's cover when it
        // nears the spot.
        spot->m_Cover = c.cover;
        // Taken before any slide, as the position the mesh must keep without a lean and return to
        // after one.
        const float meshX = view->Mesh()->GetTransform().LocalPosition().x;
        bool sawHolster = false;
        double hiddenAt = -1.0;
        double unholsteredAt = -1.0;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                if (kit->IsHolstered()) sawHolster = true;
                // The blend back begins in the first frame where the eye's camera is live while
                // the view still counts as showing.
                if (hiddenAt < 0.0 && view->IsShowingThirdPersonCamera() && firstPerson->IsLive()) hiddenAt = Now();
                // The weapon is also out before the holstering, so this moment counts only after a
                // holstered frame was seen.
                if (sawHolster && unholsteredAt < 0.0 && !kit->IsHolstered()) unholsteredAt = Now();
                // Waiting for the view to go after the blend was seen keeps a cut without a blend
                // from passing.
                return hiddenAt >= 0.0 && !view->IsShowingThirdPersonCamera();
            },
            60 * 30))
            << "the walk nears the spot";
        EXPECT_FLOAT_EQ(Blend(1), c.delay);
        EXPECT_NEAR(Now() - hiddenAt, c.delay, 0.05);
        EXPECT_EQ(sawHolster, c.holsters);
        if (c.holsters) {
            // The weapon comes back out halfway through the blend: after 0.25 s for an upright
            // spot and 0.4 s for a lean.
            EXPECT_NEAR(unholsteredAt - hiddenAt, c.delay * 0.5, 0.05);
        }
        EXPECT_FALSE(view->Mesh()->ActiveSelf());
        EXPECT_TRUE(depth->ActiveSelf());
        EXPECT_FALSE(view->m_VCam->IsLive());
        if (c.leanBool) {
            EXPECT_TRUE(view->Animator()->GetBool(c.leanBool));
            EXPECT_NEAR(view->Mesh()->GetTransform().LocalPosition().x, c.slideX, 0.05f);
        } else {
            EXPECT_NEAR(view->Mesh()->GetTransform().LocalPosition().x, meshX, 1e-4f);
        }

        // The room's completion brings the view back half a second later, the lean cleared.
        KillBandits(first);
        // Completion may take some frames after the last death, so the delay is measured from here
        // and not from the kill.
        ASSERT_TRUE(h.RunUntil([&] { return first.IsCompleted(); }, 60 * 5));
        const double completed = Now();
        ASSERT_TRUE(h.RunUntil([&] { return view->IsShowingThirdPersonCamera(); }, 60 * 3));
        EXPECT_NEAR(Now() - completed, ThirdPersonBehaviour::kShowAgainDelay, 0.05);
        EXPECT_TRUE(view->Mesh()->ActiveSelf());
        EXPECT_FALSE(view->Animator()->GetBool("Lean Left"));
        EXPECT_FALSE(view->Animator()->GetBool("Lean Right"));
        // The slide must be undone as well, or the model would run on beside its path.
        EXPECT_NEAR(view->Mesh()->GetTransform().LocalPosition().x, meshX, 1e-4f);
    }
}

TEST_F(ThirdPersonView, TheLastRoomsCompletionDoesNotBringTheViewBack) {
    Load(true);
    Room& first = RoomNamed("Room 1");
    Room& last = RoomNamed("Room 2");
    // The test means something only if this room really is the last, so the scene's layout is
    // checked first.
    ASSERT_TRUE(last.IsLastRoom());
    // An active room with the view gone means that the player has arrived and the blend is over.
    ASSERT_TRUE(h.RunUntil([&] { return first.IsActive() && !view->IsShowingThirdPersonCamera(); }, 60 * 30));
    KillBandits(first);
    // The first completion brings the view back for the run between the rooms, so this waits until
    // it has gone once more at the second spot.
    ASSERT_TRUE(h.RunUntil([&] { return last.IsActive() && !view->IsShowingThirdPersonCamera(); }, 60 * 40));
    KillBandits(last);
    ASSERT_TRUE(h.RunUntil([&] { return last.IsCompleted(); }, 60 * 5));
    // Two seconds is well beyond the half second after which an earlier room would have brought
    // the view back.
    h.StepSeconds(2.0);
    EXPECT_FALSE(view->IsShowingThirdPersonCamera());
    EXPECT_FALSE(view->Mesh()->ActiveSelf());
}

}  // namespace
