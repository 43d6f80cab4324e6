// The bot on the practice range of the shipped tutorial: with no bandit in sight it turns to each raised
// target, aims with fire held and shoots it down with a pull, until the tutorial is complete.
#include "BotFixture.h"

#include "game/flow/LevelController.h"
#include "game/flow/setpieces/TutorialLevel.h"
#include "game/player/kit/TargetScript.h"

namespace bot_test {
namespace {

using Dorvane::Tutorial_Level_Scripts::TutorialLevel;

TEST_F(BotFixture, ShootsTheRaisedPracticeTargetsDownUntilTheTutorialIsComplete) {
    h->LoadScene("Tutorial");
    ASSERT_TRUE(h->RunUntil([] { return TutorialLevel::Instance() && TutorialLevel::Instance()->AreTargetsUp(); }, 240));
    const engine::SceneObject* booth = nullptr;
    for (auto* room : h->GetWorld().FindObjectsOfType<Dorvane::Environment::Room>()) booth = room->StandingPosition();
    ASSERT_NE(booth, nullptr);
    SpawnRig(booth->GetTransform().Position(), 25.0f);
    int downs = 0;
    std::vector<engine::Subscription> watched;
    for (auto* target : h->GetWorld().FindObjectsOfType<Tessaly::Brackwell::Legacy::TargetScript>(true))
        watched.push_back(target->IsHit.Subscribe([&] { ++downs; }));
    int kitShots = 0;
    auto shots = kit->OnWeaponFired.Subscribe([&] { ++kitShots; });

    PlayerBot& playing = SpawnBot(4);
    TutorialLevel& level = *TutorialLevel::Instance();
    ASSERT_TRUE(h->RunUntil([&] { return level.IsCompleted(); }, 60 * 60)) << playing.Describe() << " downs " << downs;
    EXPECT_EQ(downs, level.TargetCount()) << "only the raised targets, each once";
    EXPECT_GE(kitShots, level.TargetCount()) << "every target went down to a shot of the kit's";
    EXPECT_TRUE(Dorvane::LevelController::Instance()->IsMissionComplete());
}

}  // namespace
}  // namespace bot_test
