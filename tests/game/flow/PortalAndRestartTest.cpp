// The portal and the restart change the scene through the game's scene loader: behind its transition,
// one change at a time.
#include "FlowTestSupport.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/SceneTransition.h"
#include "game/flow/LevelCompleteTrigger.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/props/PortalTeleport.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::SceneLoader;
using flow_test::GameRun;

TEST(SceneChanges, ThePortalLoadsItsSceneThroughTheLoaderOnceAndFadesBack) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    engine::World& world = run.H().GetWorld();
    engine::SceneObject& portalObject = world.CreateObject("Portal");
    portalObject.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    engine::SceneObject& screen = world.CreateObject("Loading Screen");
    // Starts switched off, so that finding it active after the player's entry shows that the
    // portal switched it on.
    screen.SetActive(false);
    auto* group = screen.AddComponent<engine::CanvasGroup>();
    auto* portal = portalObject.AddComponent<Tessaly::Brackwell::PortalTeleport>();
    portal->sceneToLoad = "PracticeRange";
    portal->displayName = "Practice range";
    portal->loadingScreen.Reset(&screen);
    portal->canvasGroup.Reset(group);
    portal->fadeDuration = 0.2f;
    // Has no player tag, unlike the object below; the portal must tell the two apart by that when
    // their colliders are handed to it.
    engine::SceneObject& walker = world.CreateObject("Walker");
    auto* stranger = walker.AddComponent<engine::BoxCollider>();
    engine::SceneObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    auto* playerCollider = player.AddComponent<engine::BoxCollider>();
    // Run after the portal's fields are set and before anything enters it. By the end of this step
    // the loading screen's group must be fully transparent, ready to be faded in.
    run.H().Step();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    int reveals = 0;
    // Subscribed only after the boot has settled, so the loads of the boot are not in the count.
    auto counted = SceneLoader::Instance->OnLoadFinished.Subscribe([&] { ++reveals; });
    engine::LogCapture log;
    portal->OnTriggerEnter(*stranger);
    EXPECT_FALSE(portal->IsTeleporting()) << "only the player";
    portal->OnTriggerEnter(*playerCollider);
    // Entered again with no step in between, while the first teleport is still under way. The
    // portal itself has to ignore this call, because a second request reaching the loader would
    // show up as a refusal in the log.
    portal->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(screen.ActiveSelf());
    ASSERT_TRUE(run.H().RunUntil([] { return SceneLoader::Instance->IsLoading(); }, 120)) << "the loader changes the scene";
    ASSERT_TRUE(run.RunUntilSettled());
    ASSERT_FALSE(run.Scenes().empty());
    EXPECT_EQ(run.Scenes().back(), "PracticeRange");
    EXPECT_EQ(reveals, 1);
    EXPECT_FALSE(log.Contains("refused", engine::LogLevel::Warning)) << "a second entry starts no second load";
    EXPECT_FALSE(KorvaKit::SceneLoading::SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf());
}

TEST(SceneChanges, TheRestartGoesBackToBootThroughTheLoaderAndASecondOneIsRefused) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    auto* restart = run.H().GetWorld().CreateObject("Restart").AddComponent<Dorvane::Controllers::LevelCompleteTrigger>();
    int reveals = 0;
    auto counted = SceneLoader::Instance->OnLoadFinished.Subscribe([&] { ++reveals; });
    // The load counts as running as soon as this call returns, with no step needed, and that is
    // what makes the second call below return false.
    EXPECT_TRUE(restart->RestartLevel());
    EXPECT_TRUE(SceneLoader::Instance->IsLoading());
    EXPECT_FALSE(restart->RestartLevel()) << "one scene change at a time";
    ASSERT_TRUE(run.RunUntilSettled());
    // A minimum, unlike the portal's exact 1, so a return that passes through several loads is
    // accepted too.
    EXPECT_GE(reveals, 1);
    EXPECT_FALSE(KorvaKit::SceneLoading::SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf());
}

}  // namespace
