/*
 * Drives scene loads and unloads that finish over several frames and checks what has happened
 * after each counted step. The fixture writes three scenes whose Journal components append their
 * hooks to a shared journal, so the order of teardown and wake-up can be compared. A test makes
 * its requests, sets any activation hold before the first Frame(), steps, then reads progress,
 * status and the loaded names. Requests share one queue: a held load also holds those made after
 * it.
 */
#include "AssetTestSupport.h"

#include "engine/assets/AssetReference.h"
#include "engine/routine/Routine.h"

#include <algorithm>

namespace assets_test {
namespace {

using engine::AsyncStatus;
using engine::LoadSceneMode;
using engine::SceneLoadOperation;
using Lines = std::vector<std::string>;

// Loads another scene next to its own before its first frame, as a heads-up display loader does.
class SceneRequester : public Component {
    DORVANE_OBJECT(SceneRequester, Component)
public:
    engine::AssetReference m_Scene;
    static void Reflect(TypeBuilder<SceneRequester>& t) { t.Field("m_Scene", &SceneRequester::m_Scene); }
    // The additive mode keeps the requesting scene loaded when the new one arrives.
    void Start() override { engine::Assets(GetWorld()).LoadSceneAsync(m_Scene.key, LoadSceneMode::Additive); }
};

// The operation handle is taken by value, so it lives in the coroutine's own frame across the
// wait. The string behind seen must outlive the routine.
engine::Routine AwaitScene(SceneLoadOperation op, std::string* seen) {
    co_await op;
    *seen = op.GetScene() ? op.GetScene()->Name() : "none";
}

// An absent line yields lines.size(), which is larger than the index of any line present.
std::size_t IndexOf(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class SceneLoadAsync : public AssetTest {
protected:
    void SetUp() override {
        (void)engine::TypeOf<SceneRequester>();
        Write("scenes/Menu.scene.json", R"({"objects": [{"name": "MenuRoot", "components": [{"$type": "Journal"}]}]})");
        Write("scenes/World1.scene.json", R"({"objects": [{"name": "Street", "components": [{"$type": "Journal"}]}]})");
        Write("scenes/Mission1.scene.json", R"({"objects": [{"name": "Rooms", "components": [{"$type": "Journal"}]}]})");
        // Reading takes two frames, which sets the progress values and frame counts expected
        // below.
        settings.latencyFrames = 2;
    }
};

TEST_F(SceneLoadAsync, HeldSingleLoadWaitsAtNinetyPercentThenReplacesTheOldScene) {
    Assets().LoadScene("Menu");
    journal.clear();
    SceneLoadOperation op = Assets().LoadSceneAsync("World1");
    op.SetAllowSceneActivation(false);
    int completions = 0;
    auto subscription = op.OnCompleted([&](const SceneLoadOperation&) { ++completions; });
    std::string awaited;
    world.Routines().Start(nullptr, AwaitScene(op, &awaited));

    Frame();
    // One of two latency frames has passed, so progress is 0.9 * 1/2 = 0.45.
    EXPECT_NEAR(op.Progress(), 0.45f, 1e-5f);
    Frame(4);
    EXPECT_NEAR(op.Progress(), 0.9f, 1e-5f);
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"Menu"}));  // read, but not placed
    EXPECT_TRUE(journal.empty());

    // Releasing the hold activates nothing by itself. The next frame unloads Menu, wakes World1,
    // calls the completion handler and resumes the waiting routine.
    op.SetAllowSceneActivation(true);
    Frame();
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(op.Progress(), 1.0f);
    ASSERT_NE(op.GetScene(), nullptr);
    EXPECT_EQ(op.GetScene()->Name(), "World1");
    EXPECT_EQ(world.ActiveScene(), op.GetScene());
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"World1"}));
    EXPECT_LT(IndexOf(journal, "MenuRoot.OnDestroy"), IndexOf(journal, "Street.Awake"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(awaited, "World1");
}

TEST_F(SceneLoadAsync, AdditiveLoadsKeepTheOthersAndActivateInRequestOrder) {
    Assets().LoadScene("Menu");
    SceneLoadOperation main = Assets().LoadSceneAsync("World1", LoadSceneMode::Single);
    SceneLoadOperation sub = Assets().LoadSceneAsync("Mission1", LoadSceneMode::Additive);
    // Just the first load is held; Mission1 has no hold of its own and waits because it was
    // requested later.
    main.SetAllowSceneActivation(false);
    Frame(3);
    EXPECT_NEAR(sub.Progress(), 0.9f, 1e-5f);
    EXPECT_FALSE(sub.IsDone());  // held behind the world scene
    main.SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(main.IsDone() && sub.IsDone());
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"World1", "Mission1"}));
    EXPECT_EQ(world.ActiveScene()->Name(), "World1");

    auto unload = Assets().UnloadSceneAsync("Mission1");
    // Mission9 was not loaded, so this request fails while the valid unload beside it succeeds.
    auto missing = Assets().UnloadSceneAsync("Mission9");
    Frame(2);
    EXPECT_EQ(unload.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"World1"}));
}

TEST_F(SceneLoadAsync, AComponentMayRequestAnotherSceneWhileItsOwnActivates) {
    Write("scenes/HUD.scene.json", R"({"objects": [{"name": "Crosshair"}]})");
    Write("scenes/Mission2.scene.json", R"({"objects": [{"name": "Loader", "components": [{"$type": "SceneRequester", "m_Scene": "HUD"}]}]})");
    auto op = Assets().LoadSceneAsync("Mission2");
    Frame(2);
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"Mission2"}));
    // The request made in Start needs its own two latency frames, so HUD appears after frame four,
    // not together with Mission2.
    Frame(2);
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"Mission2", "HUD"}));
}

TEST_F(SceneLoadAsync, AnUnknownSceneFailsAndBlocksNothing) {
    auto missing = Assets().LoadSceneAsync("Nowhere");
    auto menu = Assets().LoadSceneAsync("Menu", LoadSceneMode::Additive);
    Frame(2);
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_NE(missing.Error().find("no scene \"Nowhere\""), std::string::npos);
    EXPECT_EQ(menu.Status(), AsyncStatus::Succeeded);
    // The failed load has left the queue too; it would otherwise count as pending and could hold
    // up Menu.
    EXPECT_EQ(Assets().PendingOperationCount(), 0u);
}

}  // namespace
}  // namespace assets_test
