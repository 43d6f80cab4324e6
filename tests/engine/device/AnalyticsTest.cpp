/*
 * Sends analytics events to sinks that write one JSON object per line, then reads the files back
 * and checks the fields. Where a test reads what a sink wrote, the sink sits in an inner block or
 * loop and is destroyed before the reading starts, while the temporary directory outlives it. The
 * recording sinks need no file: they keep events in memory, where tests count them or look them up
 * by name.
 */
#include "TempDir.h"

#include "engine/device/DesktopAnalytics.h"
#include "engine/device/JsonLinesFile.h"
#include "engine/device/RecordingAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>

namespace engine::device {
namespace {

// Parsing without exceptions returns a discarded value for a bad line. That line is reported and
// still added to the result, so the remaining lines are checked and the count stays true. A blank
// line fails too.
std::vector<nlohmann::json> ParseLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        EXPECT_TRUE(j.is_object()) << line;
        lines.push_back(std::move(j));
    }
    return lines;
}

TEST(JsonLinesDesignAnalytics, WritesOneValidJsonObjectPerCall) {
    testing::TempDir dir;
    {
        // The "nested" directory does not exist yet, so the sink has to create it.
        JsonLinesDesignAnalytics sink(dir / "nested" / kDesignAnalyticsFileName);
        sink.Initialize();
        // A repeated Initialize must not write a second line: one initialize, one progression, one
        // resource and two design events make the 5 counted below.
        sink.Initialize();
        sink.TrackProgression({ProgressionStatus::Complete, "Level_3", "Rifle", 120});
        sink.TrackResource({ResourceFlowType::Sink, "cash", 250.5, "Upgrade", "pistol_1"});
        // Hostile values still make valid lines: bad UTF-8, a quote, a newline, a NaN value.
        sink.TrackDesign({"Weapon:Upgrade:\"x\"\n:\xff\xfe", std::numeric_limits<double>::quiet_NaN(),
                          CustomFields{{"level", std::int64_t{3}}, {"name", std::string("a\tb")}, {"none", {}}}});
        sink.TrackDesign({"MainMenuLoaded", std::nullopt, std::nullopt});
        EXPECT_EQ(sink.File().Written(), 5u);
    }
    const std::vector<nlohmann::json> lines = ParseLines(dir.Read("nested/" + std::string(kDesignAnalyticsFileName)));
    ASSERT_EQ(lines.size(), 5u);
    // Sequence numbers start at 1 and rise by one per line, in the order of the calls.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["score"], 120);
    EXPECT_EQ(lines[2]["flow"], "Sink");
    EXPECT_DOUBLE_EQ(lines[2]["amount"].get<double>(), 250.5);
    // JSON has no NaN, so the value arrives as null. An absent optional is different: its key is
    // left out altogether, as the last line shows.
    EXPECT_TRUE(lines[3]["value"].is_null());
    EXPECT_EQ(lines[3]["fields"]["level"], 3);
    EXPECT_TRUE(lines[3]["fields"]["none"].is_null());
    EXPECT_FALSE(lines[4].contains("value"));
    EXPECT_FALSE(lines[4].contains("fields"));
}

TEST(JsonLinesDesignAnalytics, AppendsToAnExistingFile) {
    testing::TempDir dir;
    // Each run opens the same file with a new sink and writes one line, so a sink that truncated
    // the file would leave 1 instead of 2.
    for (int run = 0; run < 2; ++run) {
        JsonLinesDesignAnalytics sink(dir / kDesignAnalyticsFileName);
        sink.TrackDesign({"GamePlayStarted", std::nullopt, std::nullopt});
    }
    EXPECT_EQ(ParseLines(dir.Read(kDesignAnalyticsFileName)).size(), 2u);
}

TEST(JsonLinesFile, RotatesAtItsSizeLimitKeepingOnePreviousFile) {
    testing::TempDir dir;
    const auto path = dir / "events.jsonl";
    const nlohmann::ordered_json event{{"event", std::string(80, 'e')}};
    // The extra byte is the newline, which counts towards the limit. An event takes 92 bytes as
    // text, so a line is 93 and four of them fill the file at 372.
    const std::size_t lineBytes = event.dump().size() + 1;
    for (int run = 0; run < 3; ++run) {  // runs after runs, each appending to what the last left
        // The first run fills a file with 4 lines, rotates and leaves 1. The second adds 3,
        // rotates and leaves 2; the third adds 2, rotates and leaves 3. This works only if a new
        // instance counts the bytes already in the file.
        JsonLinesFile file(path, lineBytes * 4);
        for (int i = 0; i < 5; ++i) file.Append(event);
        // Lines lost when an older file is replaced do not count as dropped.
        EXPECT_EQ(file.Dropped(), 0u);
    }
    auto previous = path;
    // Appends to the file name itself, where /= would add a path component.
    previous += ".1";
    EXPECT_LE(std::filesystem::file_size(path), lineBytes * 4);
    EXPECT_LE(std::filesystem::file_size(previous), lineBytes * 4);
    EXPECT_EQ(ParseLines(dir.Read("events.jsonl")).size(), 3u);  // 15 lines: 4 + 4 + 4 + 3
    EXPECT_EQ(ParseLines(dir.Read("events.jsonl.1")).size(), 4u);
    // Two rotations have replaced an earlier ".1" file by now; a third file here would mean that
    // old ones pile up.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 2u);
}

TEST(JsonLinesPublisherAnalytics, InitialisesAfterItsDelayAndLogsEveryCall) {
    testing::TempDir dir;
    {
        JsonLinesPublisherAnalytics sdk(dir / kPublisherAnalyticsFileName, 0.5);
        int raised = 0;
        Subscription sub = sdk.OnInitialized.Subscribe([&] { ++raised; });
        sdk.LevelStarted(7);  // accepted before the SDK is ready
        // The delay runs from this first Poll, so 3.4 is too early and 3.0 + 0.5 = 3.5 is just in
        // time. The Poll at 4.0 must not raise the event again.
        sdk.Poll(3.0);
        sdk.Poll(3.4);
        EXPECT_FALSE(sdk.Initialized());
        sdk.Poll(3.5);
        sdk.Poll(4.0);
        EXPECT_TRUE(sdk.Initialized());
        EXPECT_EQ(raised, 1);
        sdk.ResourceFlow({PublisherFlowType::Source, "stars", 10.0, 40.0, PublisherFlowReason::RewardedVideoAd, {}});
        sdk.RewardedAdSuggested("rv_free_stars", PublisherPlacementType::Default);
        sdk.TrackDesignEvent("Quenmark_Initialized", 3.5);
        sdk.MenuOpened("Settings");
    }
    const std::vector<nlohmann::json> lines = ParseLines(dir.Read(kPublisherAnalyticsFileName));
    ASSERT_EQ(lines.size(), 6u);
    // The call made before initialisation is written ahead of the "initialized" line, so the file
    // keeps the order of the calls.
    EXPECT_EQ(lines[0]["event"], "levelStarted");
    EXPECT_EQ(lines[0]["level"], 7);
    EXPECT_EQ(lines[1]["event"], "initialized");
    EXPECT_EQ(lines[2]["flowType"], "Source");
    EXPECT_EQ(lines[2]["reason"], "RewardedVideoAd");
    EXPECT_TRUE(lines[2]["triggeringEventId"].is_null());
    EXPECT_EQ(lines[3]["placementType"], "Default");
    EXPECT_EQ(lines[5]["menu"], "Settings");
}

TEST(RecordingAnalytics, KeepsTypedEventsAndRecords) {
    RecordingDesignAnalytics game;
    game.TrackDesign({"A:B", 2.0, std::nullopt});
    game.TrackResource({ResourceFlowType::Source, "cash", 5.0, "Reward", "Chest"});
    ASSERT_EQ(game.DesignEvents().size(), 1u);
    EXPECT_EQ(game.DesignEvents()[0].eventId, "A:B");
    EXPECT_EQ(game.ResourceEvents().size(), 1u);

    RecordingPublisherAnalytics sdk;
    sdk.MenuOpened("Settings");
    sdk.MenuOpened("PlayerSkinTab");
    sdk.CompleteInitialization();
    // Completing twice must leave a single "initialized" record.
    sdk.CompleteInitialization();
    EXPECT_EQ(sdk.Count("menuOpened"), 2u);
    EXPECT_EQ(sdk.Count("initialized"), 1u);
    // Records filters by event name and keeps call order, so index 1 is the second menu opened.
    EXPECT_EQ(sdk.Records("menuOpened")[1].fields["menu"], "PlayerSkinTab");
}

}  // namespace
}  // namespace engine::device
