// The windows that live across scene loads, from their real templates.
#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/ui/AlertWindow.h"
#include "game/ui/BlockInputUI.h"
#include "game/ui/ConfirmWindow.h"

#include <gtest/gtest.h>

namespace {

class PersistentWindows : public ::testing::Test {
protected:
    PersistentWindows() {
        // A function-local static runs its initialiser once per process, while the test framework
        // builds a new fixture for every test. The types are thus registered a single time however
        // many tests run.
        static const bool registered = [] {
            Dorvane::RegisterGameTypes();
            return true;
        }();
        (void)registered;
        // The windows are reached through static instances, so these are cleared before the new
        // harness starts.
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
    }
    ~PersistentWindows() override {
        // The harness goes first, while the statics its objects may use are still set; only then
        // are they reset for the next test.
        h.reset();
        engine::ResetAllStatics();
    }
    // Dereferences the result at once, so the key must name a template that can be instantiated.
    engine::SceneObject& Make(const char* key) { return *h->Assets().Instantiate(key); }

    std::unique_ptr<engine::testing::Harness> h;
};

TEST_F(PersistentWindows, AlertRunsItsCloseActionOnlyOnceHidden) {
    Make("AlertWindow");
    Dorvane::UI::AlertWindow* alert = Dorvane::UI::AlertWindow::Instance;
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->IsVisible());
    int closed = 0;
    ASSERT_TRUE(Dorvane::UI::AlertWindow::ShowMsg("Please turn on your internet to download additional contents.",
                                                  "Internet Required", [&] { ++closed; }));
    h->StepSeconds(0.5);
    EXPECT_TRUE(alert->IsVisible());
    EXPECT_EQ(alert->m_TitleText->GetText(), "Internet Required");
    alert->m_OkayButton->OnClick.Invoke();
    // The click alone must not run the action. It is still 0 here and becomes 1 after the half
    // second in which the window hides.
    EXPECT_EQ(closed, 0);
    h->StepSeconds(0.5);
    EXPECT_FALSE(alert->IsVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(PersistentWindows, ConfirmRunsTheChosenActionBeforeHiding) {
    EXPECT_FALSE(Dorvane::ConfirmWindow::ShowWindow("?", {}, {}, "a", "b")) << "no window yet";
    Make("ConfirmWindow");
    Dorvane::ConfirmWindow* confirm = Dorvane::ConfirmWindow::Instance();
    ASSERT_NE(confirm, nullptr);
    std::vector<std::string> calls;
    // The cancel action asks for the window's visibility at the moment it runs, so the recorded
    // text itself tells whether it came before or after hiding.
    ASSERT_TRUE(Dorvane::ConfirmWindow::ShowWindow(
        "[EditorOnly]: Executing RV rv_revive_player?", [&] { calls.push_back("okay"); },
        [&] { calls.push_back(confirm->IsVisible() ? "cancel while shown" : "cancel after hiding"); }, "Success", "Fail"));
    h->StepSeconds(0.5);
    EXPECT_EQ(confirm->m_OkayButton->GetObject().GetComponentInChildren<engine::Text>(true)->GetText(), "Success");
    confirm->m_CancelButton->OnClick.Invoke();
    h->StepSeconds(0.5);
    // Comparing the whole list also proves that the okay action did not run and that cancel ran
    // once.
    EXPECT_EQ(calls, std::vector<std::string>{"cancel while shown"});
    EXPECT_FALSE(confirm->IsVisible());
}

// Two calls to Show are undone by one Hide. With a count, 2 - 1 would leave 1 and the blocker
// would stay up.
TEST_F(PersistentWindows, TheBlockerSwitchesItselfAndItsChildrenWithoutACount) {
    Dorvane::BlockInputUI::Show();  // nothing exists yet: nothing happens
    engine::SceneObject& blocker = Make("BlockInputUI");
    // The template comes up switched off, so Show has to find the blocker while it is inactive.
    EXPECT_FALSE(blocker.ActiveSelf());
    Dorvane::BlockInputUI::Show();
    Dorvane::BlockInputUI::Show();
    EXPECT_TRUE(blocker.ActiveSelf());
    for (engine::SceneObject* child : blocker.Children()) EXPECT_TRUE(child->ActiveSelf());
    Dorvane::BlockInputUI::Hide();
    EXPECT_FALSE(blocker.ActiveSelf());
    for (engine::SceneObject* child : blocker.Children()) EXPECT_FALSE(child->ActiveSelf());
}

}  // namespace
