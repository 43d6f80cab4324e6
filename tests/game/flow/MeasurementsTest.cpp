// The mission's measurements: damage per cleared room and for the won mission, the frame rate of a won
// mission with its platform text.
#include "engine/assets/AssetSystem.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"
#include "game/flow/DamageTakenAnalytics.h"
#include "game/flow/LevelFPSAnalytics.h"
#include "game/flow/LevelManager.h"
#include "tests/game/flow/MissionFixture.h"

#include <vector>

namespace mission_test {
namespace {

using Dorvane::Analytics::LevelFPSAnalytics;

// Adds the analytics controller and a level number to the mission, then reads back what was sent
// as short texts that are easy to compare.
class MeasurementsTest : public MissionFixture {
protected:
    MeasurementsTest() {
        h.Assets().Instantiate("AnalyticsController");
        Dorvane::LevelManager* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        // The reports take their level from here, not from the scene: Mission_01 is loaded, yet
        // the ids say Level_3.
        if (levels) levels->SetLevelNumber(3);
    }

    // The design events that start with `prefix`, as "id=value".
    std::vector<std::string> Reports(const std::string& prefix) {
        std::vector<std::string> out;
        // Values are cut to whole numbers, and an event without a value shows "-", which keeps it
        // apart from one that reports 0.
        for (const auto& event : h.Services().designAnalytics->DesignEvents())
            if (event.eventId.rfind(prefix, 0) == 0)
                out.push_back(event.eventId + "=" + (event.value ? std::to_string(static_cast<int>(*event.value)) : "-"));
        return out;
    }
};

// The two hits fall in Room 1, 10 + 5 = 15, and Room 2 is cleared unharmed, so the total is 15 + 0
// = 15.
TEST_F(MeasurementsTest, DamageIsReportedForEachClearedRoomAndTheWonMissionOnly) {
    Load();
    ASSERT_TRUE(StartMission());
    Room& first = RoomNamed("Room 1");
    Room& last = RoomNamed("Room 2");
    ASSERT_TRUE(EnterRoom(first));
    SpawnPlayer().DealDamage(10, DamageType::Bullet);
    SpawnPlayer().DealDamage(5, DamageType::Explosive);
    KillBandits(first);
    ASSERT_TRUE(h.RunUntil([&] { return first.IsCompleted(); }, 300));
    ASSERT_TRUE(EnterRoom(last));
    KillBandits(last);
    ASSERT_TRUE(h.RunUntil([&] { return Controller().IsMissionComplete(); }, 300));
    // One more frame after the completion before the reports are read.
    h.Step();
    EXPECT_EQ(Reports("DamageTaken:"), (std::vector<std::string>{"DamageTaken:Level_3:Room_1=15", "DamageTaken:Level_3:Room_2=0",
                                                                  "DamageTaken:Level_3:Total=15"}))
        << "a room cleared without damage reports 0";
}

TEST_F(MeasurementsTest, AFailedMissionReportsNoDamageAndNoFrameRate) {
    Load();
    ASSERT_TRUE(StartMission());
    ASSERT_TRUE(EnterRoom(RoomNamed("Room 1")));
    SpawnPlayer().DealDamage(1000, DamageType::Bullet);
    // Leaves time for a late report to arrive, since an empty list right after the hit would prove
    // little.
    h.StepSeconds(3.0);
    EXPECT_TRUE(Reports("DamageTaken:").empty());
    EXPECT_TRUE(Reports("LevelFPS:").empty());
}

TEST_F(MeasurementsTest, AWonMissionReportsItsFrameRateWithThePlatform) {
    Load();
    ASSERT_TRUE(StartMission());
    for (Room* room : {&RoomNamed("Room 1"), &RoomNamed("Room 2")}) {
        ASSERT_TRUE(EnterRoom(*room));
        KillBandits(*room);
    }
    ASSERT_TRUE(h.RunUntil([&] { return Controller().IsMissionComplete(); }, 300));
    h.Step();
    const std::vector<std::string> reports = Reports("LevelFPS:Level_3:");
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(reports.size(), 1u);
    const int fps = std::stoi(reports[0].substr(reports[0].find('=') + 1));
    // The tolerance of 1 is needed because the value was cut to an integer: a mean of 59.99
    // arrives as 59.
    EXPECT_NEAR(fps, 60, 1) << reports[0] << ": the harness steps 1/60 s; the mean is over the frames taken";
}

TEST(LevelFPSPlatform, TheDescriptionIsCutAtItsSlashTrimmedJoinedAndShortened) {
    // "Android OS 11 / API-30" is cut to "Android OS 11 ", loses its last space and gets
    // underscores. The long name stops at 20 characters, and the slash in "Tizen/OS", with no
    // spaces around it, stays.
    const std::pair<const char*, const char*> cases[] = {
        {"Android OS 11 / API-30", "Android_OS_11"},
        {"  Linux 6.1.0 / x86_64", "Linux_6.1.0"},
        {"iOS 17.2", "iOS_17.2"},
        {"A very long operating system name / 1", "A_very_long_operatin"},
        {"", ""},
        {"Tizen/OS", "Tizen/OS"},
    };
    for (const auto& [description, text] : cases) EXPECT_EQ(LevelFPSAnalytics::PlatformText(description), text) << description;
}

}  // namespace
}  // namespace mission_test
