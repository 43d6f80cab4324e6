// The mission map (its cards, pop-up and scroll) and the contract screen's download states, on the real
// main menu.
#include "MenuSceneSupport.h"

#include "game/player/WeaponModelDownload.h"
#include "game/services/AdManager.h"
#include "game/ui/AlertWindow.h"

namespace {

using Dorvane::DownloadJobStatus;
using Dorvane::MapUI;
using Dorvane::MissionHolder;
using Dorvane::UI::StartContractUI;
using menu_test::MenuScene;

// The returned pointers are borrowed from the map and keep the block's card order, so index 0 is
// the block's first mission. The block index is not checked, so it has to be below the number of
// worlds given to Boot.
std::vector<MissionHolder*> Cards(MapUI& map, std::size_t block) {
    std::vector<MissionHolder*> cards;
    for (const auto& card : map.m_MissionHoldersChunks[block]->MissionHolders) cards.push_back(card.Get());
    return cards;
}

class Map : public MenuScene {
protected:
    // Goes through the bottom bar as a player would, so the map gets its real show. Entry 1 of the
    // bar is the map tab, and 0.6 s of stepped time lets the switch settle before a test reads
    // positions or visibility.
    MapUI& OpenMap() {
        auto& bar = Find<Dorvane::BottomBarUI>();
        bar.SwitchTo(bar.m_BottomBarItems[1].Get());
        h->StepSeconds(0.6);
        return Find<MapUI>();
    }
};

TEST_F(Map, CardsAreNumberedAcrossBlocksSetUpOnceAndOpenOnePopupPerTap) {
    // Worlds of 4 and 5 missions make the first block shorter than its five cards, which leaves
    // one surplus card. With 4 completed, the current mission has index 4, which is mission 5 and
    // the first card of the second block.
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, 4}}, {}, {4, 5}));
    MapUI& map = OpenMap();
    ASSERT_TRUE(map.ShowedOnce());
    const auto first = Cards(map, 0), second = Cards(map, 1);
    ASSERT_EQ(first.size(), 5u);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(first[j]->m_LevelNumberLabel->GetText(), "MISSION " + std::to_string(j + 1));
    EXPECT_FALSE(first[4]->GetObject().ActiveSelf()) << "a block's surplus card is hidden";
    EXPECT_EQ(second[0]->m_LevelNumberLabel->GetText(), "MISSION 5") << "the next block goes on with the numbering";
    EXPECT_EQ(map.m_MissionHoldersChunks[1]->m_WorldNameText->GetText(), Levels().WorldMaps()[1].WorldName);
    // Completed 4: missions 1 to 5 open, 6 and later locked.
    EXPECT_FALSE(second[0]->Locked());
    // Card 1 of the second block is mission 6, index 5. That is above the completed count of 4, so
    // it is locked, while mission 5 at index 4 is the first uncompleted one and stays open.
    EXPECT_TRUE(second[1]->Locked());
    EXPECT_TRUE(second[1]->m_Locked->GetObject().ActiveSelf());

    // Two more shows: no second set-up, no second handler.
    auto& bar = Find<Dorvane::BottomBarUI>();
    // Each round leaves the map for tab 0 and comes back to tab 1, so the map has been shown three
    // times when the cards are tapped.
    for (int i = 0; i < 2; ++i) {
        bar.SwitchTo(bar.m_BottomBarItems[0].Get());
        h->StepSeconds(0.4);
        bar.SwitchTo(bar.m_BottomBarItems[1].Get());
        h->StepSeconds(0.4);
    }
    auto& popup = *map.m_MapStartMissionUI;
    int shows = 0;
    // Emptying the label first means that "MISSION 4" further down can only have been written by
    // the tap on that card.
    popup.m_MissionHolder->m_LevelNumberLabel->SetText("");
    second[1]->m_Button->OnClick.Invoke();
    h->StepSeconds(0.4);
    EXPECT_FALSE(popup.IsVisible()) << "a locked card ignores the tap";
    first[3]->m_Button->OnClick.Invoke();
    // Visibility is read before the clock is stepped, so the pop-up has to become visible within
    // the tap's own call and not at the end of an animation.
    shows += popup.IsVisible() ? 1 : 0;
    h->StepSeconds(0.4);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(popup.m_MissionHolder->m_LevelNumberLabel->GetText(), "MISSION 4");
    EXPECT_EQ(popup.m_StartMissionText->GetText(), "Replay") << "mission 4 is completed";
    popup.m_ClosedButton->OnClick.Invoke();
    h->StepSeconds(0.4);
    EXPECT_FALSE(popup.IsVisible());
    // Mission 5 is open but not completed, so the same pop-up has to change its text from "Replay"
    // to "Start Mission" when it is filled for another card.
    second[0]->m_Button->OnClick.Invoke();
    h->StepSeconds(0.4);
    EXPECT_EQ(popup.m_StartMissionText->GetText(), "Start Mission");
    // The pop-up has been opened for two cards by now. A handler added on each opening would give
    // a count of 2 and start the mission twice on one tap.
    EXPECT_EQ(popup.m_MissionStartButton->OnClick.ListenerCount(), 1u);

    // The pop-up starts the mission at once, with no interstitial even from the minimum level on.
    Dorvane::Ads::AdManager::IS_MIN_LVL_REQ = 1;
    // Moves the ad manager's clock 200 s ahead of the harness. The lambda reads the harness
    // through `this`, so it must not be called after the fixture is gone.
    Dorvane::Ads::AdManager::UnscaledClock = [this] { return h->GetTime().UnscaledTime() + 200.0; };
    // Both recorders are emptied just before the start, so the counts below cover the start tap
    // alone and not the boot or the earlier taps.
    h->Services().ads->ClearCalls();
    h->Services().designAnalytics->Clear();
    popup.m_MissionStartButton->OnClick.Invoke();
    // MissionRequested stays empty until the scene loader is loading, so this waits for the real
    // load request instead of assuming a fixed delay.
    ASSERT_TRUE(h->RunUntil([&] { return !MissionRequested().empty(); }, 120));
    EXPECT_EQ(Levels().CurrentLevelNumber(), 5);
    EXPECT_EQ(h->Services().ads->Count(engine::device::AdsCallKind::ShowInterstitial), 0u);
    EXPECT_TRUE(DesignEvents("StartMission:").empty());
}

// One row of the scroll test: the world sizes, the completed count and the block expected at the
// top. For sizes 5 and 5 with 5 completed, the current mission has index 5, the first one of block
// 1. The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct ScrollCase {
    const char* name;
    std::vector<int> worlds;
    int completed;
    std::size_t block;
};

class MapScroll : public Map, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(MapScroll, EachShowScrollsToTheBlockOfTheCurrentMission) {
    const ScrollCase& c = GetParam();
    ASSERT_TRUE(Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, c.completed}}, {}, c.worlds));
    MapUI& map = OpenMap();
    // Added to the 0.6 s of OpenMap, so that the scroll has come to rest before the position is
    // compared.
    h->StepSeconds(1.0);
    // The expected offset is derived from where the layout put the block, not from a fixed number,
    // so changed card sizes do not break the test. The absolute value turns the block's position
    // into a distance, and the margin is then taken off, but never below zero.
    auto* block = map.m_MissionHoldersChunks[c.block]->GetObject().GetComponent<engine::RectTransform>();
    // The scroll view holds the content at its top edge: the first block stays where it is.
    const float target = std::max(0.0f, std::fabs(block->AnchoredPosition().y) - MapUI::kScrollMargin);
    EXPECT_NEAR(map.m_Content->AnchoredPosition().y, target, 1.0f);
    // Without this check, a later block lying at offset 0 would let the comparison above pass even
    // if the map never scrolled.
    if (c.block > 0) {
        EXPECT_GT(target, 0.0f);
    }
}

// The first mission of a world scrolls to that world's block, the last world and a single world too.
INSTANTIATE_TEST_SUITE_P(, MapScroll,
                         ::testing::Values(ScrollCase{"FirstWorld", {5, 5}, 2, 0}, ScrollCase{"FirstOfSecond", {5, 5}, 5, 1},
                                           ScrollCase{"InsideLastWorld", {5, 5}, 7, 1}, ScrollCase{"SingleWorld", {5}, 3, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// A download that moves only when the test says so. StartDownload just counts the call and
// switches to Downloading, and nothing completes until Finish is called. Tests also write `status`
// directly to put the job in a state without raising the event.
class FakeJob final : public Dorvane::IDownloadJob {
public:
    DownloadJobStatus Status() const override { return status; }
    void StartDownload() override {
        ++starts;
        status = DownloadJobStatus::Downloading;
    }
    engine::EventSink<bool>& CompletionEvent() override { return completion; }
    void Finish(bool success) {
        // The status changes before the event is raised, so a listener that asks for it during the
        // callback already sees the final state.
        status = success ? DownloadJobStatus::Downloaded : DownloadJobStatus::Failed;
        completion.Raise(success);
    }
    DownloadJobStatus status = DownloadJobStatus::None;
    int starts = 0;
    engine::Event<FakeJob, bool> completion;
};

class Contract : public MenuScene {
protected:
    // The job's status and the lookup are in place before Boot, because the contract screen may
    // already consult them while the menu is being shown. The lookup knows one label and answers
    // null for others. Boot matches keys by world name, so "Uptown" attaches the job to that
    // world, and `withKey` false leaves its key untouched.
    bool BootAt(int completed, DownloadJobStatus status, bool withKey = true) {
        job.status = status;
        Dorvane::DownloadJobs::Lookup = [this](const std::string& label) -> Dorvane::IDownloadJob* {
            return label == "world_2" ? &job : nullptr;
        };
        std::map<std::string, std::string> keys;
        if (withKey) keys["Uptown"] = "world_2";
        return Boot({{Dorvane::LevelManager::kTotalLevelCompletedKey, completed}}, keys);
    }
    StartContractUI& Screen() { return Find<StartContractUI>(); }
    // Invokes the listeners directly, so it also reaches the button while the loader hides it. The
    // half second lets a hide or an alert finish.
    void Tap() {
        Screen().m_StartContractButton->OnClick.Invoke();
        h->StepSeconds(0.5);
    }
    // Both halves must hold: the loader is active and the button is gone. A negative result
    // therefore does not by itself show that the button is back.
    bool Loading() { return Screen().m_LoadingUI->ActiveSelf() && !Screen().m_StartContractButton->GetObject().ActiveSelf(); }
    // The stored value is a zero-based world index, so 1 is the second world. The default of -1
    // means that nothing has been accepted.
    int Accepted() { return engine::PlayerPrefs::GetInt(StartContractUI::CONTRACT_ACCEPTED_FOR_WORLD, -1); }
    bool AlertShown() { return Dorvane::UI::AlertWindow::Instance && Dorvane::UI::AlertWindow::Instance->IsVisible(); }
    // Uses the alert instance without a null check, so an alert window must exist when this is
    // called.
    void CloseAlert() {
        Dorvane::UI::AlertWindow::Instance->m_OkayButton->OnClick.Invoke();
        h->StepSeconds(0.5);
    }
    FakeJob job;
};

TEST_F(Contract, NoContractBeforeTheFirstWorldEndsOrOnceAccepted) {
    ASSERT_TRUE(BootAt(0, DownloadJobStatus::Downloaded));
    EXPECT_FALSE(Screen().IsVisible());
    EXPECT_FALSE(Screen().HasContract());
    EXPECT_EQ(job.starts, 0);
}

TEST_F(Contract, TheSecondWorldsContractOpensAndOneTapAcceptsWithoutADownloadKey) {
    // Five completed missions in worlds of five put the current mission at index 5, the first of
    // the second world, which makes that world's contract due.
    ASSERT_TRUE(BootAt(5, DownloadJobStatus::None, false));
    StartContractUI& screen = Screen();
    ASSERT_TRUE(screen.IsVisible());
    EXPECT_EQ(screen.m_ContractNoText->GetText(), "Contract 2");
    EXPECT_EQ(screen.m_EnemeyLevelCountText->GetText(), "2");
    EXPECT_EQ(screen.m_ContractNameText->GetText(), "Uptown");
    int hidden = 0;
    auto sub = screen.OnHide.Subscribe([&] { ++hidden; });
    h->Services().designAnalytics->Clear();
    Tap();
    EXPECT_FALSE(screen.IsVisible());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Accepted(), 1);
    // The event carries the contract's one-based number and whether it was accepted. The recorder
    // was cleared before the tap, so the single entry comes from it.
    EXPECT_EQ(DesignEvents("Contract:"), std::vector<std::string>{"Contract:2:True"});
    EXPECT_TRUE(Selection().IsVisible());
    EXPECT_FALSE(screen.HasContract()) << "not due again for that world";
}

TEST_F(Contract, ADownloadedWorldAcceptsOnTheFirstTapAndTheShowStartsNothing) {
    ASSERT_TRUE(BootAt(5, DownloadJobStatus::Downloaded));
    EXPECT_EQ(job.starts, 0);
    Tap();
    EXPECT_EQ(Accepted(), 1);
}

TEST_F(Contract, ARunningDownloadShowsTheLoaderAndAcceptsWhenItSucceeds) {
    ASSERT_TRUE(BootAt(5, DownloadJobStatus::Downloading));
    Tap();
    EXPECT_TRUE(Loading());
    Tap();  // the loader covers the button; a second tap changes nothing
    // Had the second tap subscribed again, there would be two listeners and one finished download
    // would run the acceptance twice.
    EXPECT_EQ(job.completion.Count(), 1u);
    job.Finish(true);
    h->StepSeconds(0.5);
    EXPECT_EQ(Accepted(), 1);
    EXPECT_FALSE(Screen().IsVisible());
}

TEST_F(Contract, AFailedDownloadAsksOnceThenRetriesAndAFailureKeepsTheProgress) {
    ASSERT_TRUE(BootAt(5, DownloadJobStatus::Failed));
    EXPECT_EQ(job.starts, 1) << "the show starts the download of a failed world";
    // The show has restarted the job and left it in Downloading. It is set back to Failed so that
    // the first tap meets a failed download rather than a running one.
    job.status = DownloadJobStatus::Failed;
    h->Services().designAnalytics->Clear();
    Tap();
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(Dorvane::UI::AlertWindow::Instance->m_TitleText->GetText(), "Internet Required");
    EXPECT_FALSE(Loading());
    EXPECT_EQ(job.starts, 1) << "the first tap only asks";
    CloseAlert();
    Tap();
    EXPECT_TRUE(Loading());
    EXPECT_EQ(job.starts, 2);
    job.Finish(false);
    h->StepSeconds(0.5);
    // The saved progress stays, the contract stays due, and the button is back for another try.
    EXPECT_EQ(Levels().TotalLevelCompleted(), 5);
    // Progress is checked in the level manager and again in the saved preferences, so a reset that
    // touched just one of them would show.
    EXPECT_EQ(engine::PlayerPrefs::GetSavedInt(Dorvane::LevelManager::kTotalLevelCompletedKey, -1), 5);
    EXPECT_EQ(Accepted(), -1);
    EXPECT_TRUE(Screen().IsVisible());
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(Screen().HasContract());
    EXPECT_EQ(DesignEvents("Contract:"), std::vector<std::string>{"Contract:2:False"});
    CloseAlert();
    Tap();
    // One tap after the failure brings the third start, so the question asked at the first tap is
    // not repeated for each retry.
    EXPECT_EQ(job.starts, 3);
    job.Finish(true);
    h->StepSeconds(0.5);
    EXPECT_EQ(Accepted(), 1);
}

TEST_F(Contract, AcceptanceStoresTheContractsWorldWhateverMissionIsCurrent) {
    ASSERT_TRUE(BootAt(5, DownloadJobStatus::Downloaded));
    // An earlier mission chosen again: the current level lies in the first world, the contract is the second's.
    Levels().PlayLevel(2);
    ASSERT_EQ(Levels().GetWorldMapIndex(Levels().CurrentLevelIndex()), 0);
    Screen().m_StartContractButton->OnClick.Invoke();
    // Storing the world of the current mission would give 0 here. The value is read without
    // stepping the clock, so the acceptance must be stored within the tap itself.
    EXPECT_EQ(Accepted(), 1);
}

}  // namespace
