/*
 * Tests the static analytics hub and two of its adapters. A report enters through KorvaAnalytics,
 * which passes it to each registered adapter in order; journal adapters make that order visible,
 * the debug adapter turns reports into log lines, and the service adapter maps them to events of a
 * recording back end. The hub is shared by the whole process and holds adapters that refer to
 * fixture data, so the fixture empties it after each test.
 */
#include "framework/AnalyticsServiceAdapter.h"
#include "framework/DebugAnalyticsAdapter.h"
#include "framework/KorvaAnalytics.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvaKit::Analytics {
namespace {

using Adapter::AnalyticsData;
using Adapter::AnalyticsServiceAdapter;
using Adapter::DebugAnalyticsAdapter;
using Adapter::KorvaAnalyticsAdapter;

// Writes "<name>:<call>" into a shared journal, so the order across adapters shows.
class JournalAdapter : public KorvaAnalyticsAdapter {
public:
    // The journal is held by reference, so the vector must outlive the adapter, including any copy
    // of the pointer that the hub still holds.
    JournalAdapter(std::string adapterName, std::vector<std::string>& sharedJournal)
        : name(std::move(adapterName)), journal(sharedJournal) {}

    void Init() override { Note("Init"); }
    void TrackLevelStart(std::string_view a, std::string_view b) override { Note("start " + Join(a, b)); }
    void TrackLevelCompleted(std::string_view a, std::string_view b, int s) override {
        Note("completed " + Join(a, b) + " " + std::to_string(s));
    }
    void TrackLevelFailed(std::string_view a, std::string_view b, int s) override {
        Note("failed " + Join(a, b) + " " + std::to_string(s));
    }
    // Only the currency is noted; amount, type and id are left out, so a journal comparison does
    // not cover them.
    void TrackResourceEarning(std::string_view c, float, std::string_view, std::string_view) override {
        Note("earn " + std::string(c));
    }
    void TrackResourceSpending(std::string_view c, float, std::string_view, std::string_view) override {
        Note("spend " + std::string(c));
    }
    // The three design overloads write different words, so the journal also shows which overload
    // the hub picked.
    void TrackDesignEvent(std::string_view e, float) override { Note("design-value " + std::string(e)); }
    void TrackDesignEvent(std::string_view e) override { Note("design " + std::string(e)); }
    void TrackDesignEvent(std::string_view e, const std::optional<AnalyticsData>&, bool) override {
        Note("design-data " + std::string(e));
    }

protected:
    // The reporting methods and Init go through this one virtual function, so a subclass can
    // change the behaviour of them all by overriding it.
    virtual void Note(const std::string& call) { journal.push_back(name + ":" + call); }
    static std::string Join(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }

    std::string name;
    std::vector<std::string>& journal;
};

// Fails on each call, Init included. The call is written to the journal before the throw, so a
// test can see that the hub did reach this adapter.
class ThrowingAdapter final : public JournalAdapter {
public:
    using JournalAdapter::JournalAdapter;

protected:
    void Note(const std::string& call) override {
        JournalAdapter::Note(call);
        throw std::runtime_error("back end down");
    }
};

class KorvaAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetAllStatics(); }
    void TearDown() override {
        // The hub's adapters refer to this fixture's journal, which is destroyed right after
        // TearDown, so they have to be dropped first.
        KorvaAnalytics::ClearAllAdapters();
        // Harmless when nothing was installed; the derived fixture relies on it to withdraw its
        // services before they are destroyed.
        engine::device::SetCurrent(nullptr);
    }
    std::shared_ptr<JournalAdapter> Make(const std::string& name) {
        return std::make_shared<JournalAdapter>(name, journal);
    }

    std::vector<std::string> journal;
    engine::LogCapture log;
};

TEST_F(KorvaAnalyticsTest, ForwardsInRegistrationOrderAndTwiceToADuplicate) {
    auto a = Make("A");
    KorvaAnalytics::AddAdapter(a);
    KorvaAnalytics::AddAdapter(Make("B"));
    // The same pointer is added a second time. The hub does not merge duplicates: A gets a second
    // Init and then sees each report twice, once before B and once after it.
    KorvaAnalytics::AddAdapter(a);
    KorvaAnalytics::TrackLevelCompleted("Level_3", "Rifle", 120);
    KorvaAnalytics::TrackDesignEvents("Shop:Open", 2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Init", "B:Init", "A:Init",
                                                 "A:completed Level_3/Rifle 120", "B:completed Level_3/Rifle 120",
                                                 "A:completed Level_3/Rifle 120", "A:design-value Shop:Open",
                                                 "B:design-value Shop:Open", "A:design-value Shop:Open"}));
}

TEST_F(KorvaAnalyticsTest, AThrowingAdapterIsLoggedAndTheOthersStillReport) {
    KorvaAnalytics::AddAdapter(Make("A"));
    KorvaAnalytics::AddAdapter(std::make_shared<ThrowingAdapter>("X", journal));
    KorvaAnalytics::AddAdapter(Make("B"));
    ASSERT_EQ(KorvaAnalytics::AdapterCount(), 3u) << "an adapter whose Init throws stays registered";
    // X has already thrown in its Init. Clearing both records leaves only what the next report
    // causes.
    journal.clear();
    log.Clear();

    EXPECT_NO_THROW(KorvaAnalytics::TrackResourceSpending("Cash", 50.0f, "Weapon", "AK"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:spend Cash", "X:spend Cash", "B:spend Cash"}));
    // The number is the zero-based place in registration order, so X, added second, is adapter 1.
    // The text of the exception follows it.
    EXPECT_TRUE(log.Contains("adapter 1 failed in TrackResourceSpending: back end down", engine::LogLevel::Error));
}

TEST_F(KorvaAnalyticsTest, ClearingDropsEveryAdapterAndAnEmptyHubDoesNothing) {
    // With no adapter registered this leaves no trace in the journal, which begins with Old's Init
    // below.
    KorvaAnalytics::TrackDesignEvents("Nobody:Listens");
    KorvaAnalytics::AddAdapter(Make("Old"));
    KorvaAnalytics::ClearAllAdapters();
    KorvaAnalytics::AddAdapter(Make("New"));
    // A null pointer is turned away with a warning and is not counted, so later reports need not
    // deal with one.
    KorvaAnalytics::AddAdapter(nullptr);
    KorvaAnalytics::TrackLevelStart("Level_1", "Pistol");
    EXPECT_EQ(journal, (std::vector<std::string>{"Old:Init", "New:Init", "New:start Level_1/Pistol"}));
    EXPECT_EQ(KorvaAnalytics::AdapterCount(), 1u);
    EXPECT_TRUE(log.Contains("given no adapter", engine::LogLevel::Warning));
}

TEST_F(KorvaAnalyticsTest, DebugAdapterWritesOneLinePerReport) {
    // The adapter reports through the log at Info level, so the captured log is its whole output
    // here.
    KorvaAnalytics::AddAdapter(std::make_shared<DebugAnalyticsAdapter>());
    KorvaAnalytics::TrackLevelStart("Level_2", "Sniper");
    KorvaAnalytics::TrackLevelCompleted("Level_2", "Sniper", 7);
    KorvaAnalytics::TrackLevelFailed("Level_2", "Sniper", 0);
    KorvaAnalytics::TrackResourceEarning("Stars", 2.5f, "Chest", "gold");
    KorvaAnalytics::TrackResourceSpending("Cash", 300.0f, "Upgrade", "AK_2");
    KorvaAnalytics::TrackDesignEvents("Headshots:Level_2", 42.0f);
    KorvaAnalytics::TrackDesignEvents("Audio:Mute");
    // The two forms of missing data print differently: no data at all gives "null", while an entry
    // without a value keeps its key and prints nothing after the colon.
    KorvaAnalytics::TrackDesignEvent("Offer:Shown", std::nullopt, true);
    KorvaAnalytics::TrackDesignEvent("Offer:Shown",
                                     AnalyticsData{{"slot", std::int64_t{3}}, {"note", std::monostate{}}, {"rate", 0.5}},
                                     false);

    std::vector<std::string> lines;
    // Keeps Info lines only, so a warning or error from elsewhere would not shift the comparison.
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Info) lines.push_back(line.text);
    // The text is compared to the letter, including the missing space after the comma in the
    // completed line. Whole floats print without decimals, so 300.0 reads 300.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Debug Analytics Initialized",
                         "started: levelParam1: Level_2, levelParam2: Sniper",
                         "completed: levelParam1: Level_2,levelParam2: Sniper, score: 7",
                         "failed: levelParam1: Level_2, levelParam2: Sniper, score: 0",
                         "Earned: Stars: 2.5, type: Chest, id: gold",
                         "Spent: Cash: 300, type: Upgrade, id: AK_2",
                         "DesignEvent: Headshots:Level_2: 42",
                         "DesignEvent: Audio:Mute",
                         "DesignEvent: Offer:Shown, data: null",
                         "DesignEvent: Offer:Shown, data: slot: 3, note: , rate: 0.5",
                     }));
}

class AnalyticsServiceAdapterTest : public KorvaAnalyticsTest {
protected:
    // Left to each test instead of being done in SetUp, because one test has to begin with no
    // service installed.
    void Install() { engine::device::SetCurrent(&fakes.services); }
    engine::device::RecordingServices fakes = engine::device::MakeRecordingServices();
};

TEST_F(AnalyticsServiceAdapterTest, MapsEveryReportToTheServiceAndInitialisesItOnce) {
    Install();
    auto adapter = std::make_shared<AnalyticsServiceAdapter>();
    KorvaAnalytics::AddAdapter(adapter);
    // Registering the adapter twice makes the hub call its Init twice, yet the service must be
    // initialised once.
    KorvaAnalytics::AddAdapter(adapter);
    KorvaAnalytics::TrackLevelStart("L1", "Rifle");
    KorvaAnalytics::TrackLevelFailed("L1", "Rifle", 4);
    KorvaAnalytics::TrackResourceEarning("Cash", 10.0f, "Reward", "roulette");
    KorvaAnalytics::TrackDesignEvents("A:B", 1.5f);
    KorvaAnalytics::TrackDesignEvent("C:D", AnalyticsData{{"k", std::string("v")}}, true);

    EXPECT_EQ(fakes.designAnalytics->InitializeCount(), 1);
    const auto progression = fakes.designAnalytics->ProgressionEvents();
    // Each report arrives twice in a row, so entries 0 and 1 are the start and entries 2 and 3 the
    // failure. The indexes into the design events below follow the same pattern.
    ASSERT_EQ(progression.size(), 4u) << "the duplicate registration delivers twice";
    EXPECT_EQ(progression[0].status, engine::device::ProgressionStatus::Start);
    // A start carries no score, and the field is left unset instead of being sent as 0, which
    // would read as a real result.
    EXPECT_FALSE(progression[0].score.has_value());
    EXPECT_EQ(progression[2].status, engine::device::ProgressionStatus::Fail);
    EXPECT_EQ(progression[2].progression01, "L1");
    EXPECT_EQ(progression[2].score, 4);
    const auto resources = fakes.designAnalytics->ResourceEvents();
    ASSERT_EQ(resources.size(), 2u);
    // Earning is a flow from a source; the last argument of the report becomes the item id.
    EXPECT_EQ(resources[0].flow, engine::device::ResourceFlowType::Source);
    EXPECT_EQ(resources[0].itemId, "roulette");
    const auto design = fakes.designAnalytics->DesignEvents();
    ASSERT_EQ(design.size(), 4u);
    EXPECT_EQ(design[0].value, 1.5);
    EXPECT_EQ(design[2].eventId, "C:D");
    // An event sent with data has no number of its own, so its value stays unset and the data
    // travels in the fields.
    EXPECT_FALSE(design[2].value.has_value());
    ASSERT_TRUE(design[2].fields.has_value());
    EXPECT_EQ(design[2].fields->at(0).first, "k");
}

TEST_F(AnalyticsServiceAdapterTest, InitialisesAtTheFirstReportOnceAServiceIsThere) {
    // Used directly, without the hub, so nobody calls Init and the adapter has to initialise
    // itself when it first reports with a service present.
    AnalyticsServiceAdapter adapter;
    adapter.TrackDesignEvent("Early");  // nothing installed: dropped, not a crash
    EXPECT_FALSE(adapter.IsInitialized());
    Install();
    adapter.TrackDesignEvent("Late");
    EXPECT_TRUE(adapter.IsInitialized());
    EXPECT_EQ(fakes.designAnalytics->InitializeCount(), 1);
    // One event only: the early report was dropped, not kept for later delivery.
    ASSERT_EQ(fakes.designAnalytics->DesignEvents().size(), 1u);
    EXPECT_EQ(fakes.designAnalytics->DesignEvents()[0].eventId, "Late");
}

}  // namespace
}  // namespace KorvaKit::Analytics
