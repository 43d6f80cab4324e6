// Reminder notifications: scheduled once per installation, at the next future time, and marked done only
// when that really happened.
#include "engine/device/RecordingNotifications.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/services/AndroidNotificationController.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::AndroidNotificationController;

class Reminders : public ::testing::Test {
protected:
    // Fixes the clock at 09:00 before a controller exists, so 20:00 is ahead and 08:30 is past
    // whatever the real time of the run.
    Reminders() { AndroidNotificationController::LocalTimeOfDay = [] { return engine::device::TimeOfDay{9, 0, 0}; }; }
    // Each call adds a new object and controller to the same harness, so a second call plays a
    // later start of the same installation with its stored preferences.
    void StartGame() {
        engine::SceneObject& object = h.GetWorld().CreateObject("Notifications");
        auto* controller = object.AddComponent<AndroidNotificationController>();
        // Each entry gives title, text, time of day and repeat interval: the first fires at 20:00
        // and repeats after one day, the second at 08:30 and repeats after twelve hours. The list
        // is filled before the step below runs.
        controller->m_Notifications = {{"Back on duty", "The city needs you", {20, 0, 0}, {1, 0, 0}},
                                       {"Morning brief", "New contracts", {8, 30, 0}, {0, 12, 0}}};
        h.Step();
    }
    engine::device::RecordingNotifications& Notifications() { return *h.Services().notifications; }

    engine::testing::Harness h;
};

TEST_F(Reminders, TheFirstGrantedStartSchedulesEachOnceAtTheNextFutureTime) {
    StartGame();
    h.Step(2);  // the permission answer
    const auto scheduled = Notifications().Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].request.channelId, "default_channel");
    EXPECT_EQ(scheduled[0].request.fireTime.hour, 20);
    EXPECT_EQ(scheduled[0].request.daysFromToday, 0) << "20:00 is still ahead at 09:00";
    EXPECT_EQ(scheduled[0].request.repeat.days, 1);
    EXPECT_EQ(scheduled[1].request.daysFromToday, 1) << "08:30 has passed: tomorrow, not at once";
    EXPECT_EQ(scheduled[1].request.repeat.hours, 12);
    ASSERT_EQ(Notifications().Channels().size(), 1u);
    EXPECT_EQ(Notifications().Channels()[0].name, "Default Channel");

    EXPECT_EQ(engine::PlayerPrefs::GetInt(AndroidNotificationController::NotificationQueuedKey, 0), 1);
    // The whole call log is counted, so a repeated request that leaves the schedule unchanged
    // would also show.
    const std::size_t calls = Notifications().Calls().size();
    StartGame();
    EXPECT_EQ(Notifications().Calls().size(), calls) << "a second start does nothing";
}

TEST_F(Reminders, ARefusedPermissionLeavesTheWorkForTheNextStartWithoutDuplicates) {
    Notifications().SetPromptAnswer(engine::device::NotificationPermission::Denied);
    StartGame();
    h.Step(2);
    // The key must be absent altogether: storing it on a refusal would stop the next start from
    // scheduling.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AndroidNotificationController::NotificationQueuedKey));
    Notifications().SetPromptAnswer(engine::device::NotificationPermission::Granted);
    StartGame();
    h.Step(2);
    // Two and not four: the refused start must not have left entries behind.
    EXPECT_EQ(Notifications().Scheduled().size(), 2u);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(AndroidNotificationController::NotificationQueuedKey));
}

}  // namespace
