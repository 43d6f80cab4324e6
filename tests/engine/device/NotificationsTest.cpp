/*
 * Checks the notification backends by what they keep, refuse and log. The DesktopNotifications
 * tests work through a JSON file in a temporary directory: one object, or the test itself, writes
 * the file, and an object built later on the same path shows what was stored. The
 * RecordingNotifications tests need no file and also look at the calls it counted. Permission
 * answers arrive through a callback during Poll, so a test that waits for one must poll. A
 * LogCapture has to exist before the step whose messages it should catch.
 */
#include "TempDir.h"

#include "engine/base/Log.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/RecordingNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::device {
namespace {

const NotificationChannel kChannel{"default_channel", "Default Channel", "Generic Notification",
                                   NotificationImportance::High};

// Uses the id of kChannel, so a request gets past the channel check only where that channel is
// registered or loaded. The initialiser is positional and depends on the field order of
// NotificationRequest.
NotificationRequest Reminder(std::string title, TimeOfDay at, RepeatInterval every) {
    return NotificationRequest{"default_channel", std::move(title), "Come back", at, every};
}

TEST(DesktopNotifications, ScheduleSurvivesARestart) {
    testing::TempDir dir;
    const auto file = dir / kNotificationsFileName;
    {
        // The inner block ends this object's life before the second one opens the file, as a
        // restart would.
        DesktopNotifications first(file);
        NotificationPermission answered = NotificationPermission::NotDetermined;
        first.RequestPermission([&](NotificationPermission p) { answered = p; });
        // The variable starts as NotDetermined, so the check after this can pass only if the
        // callback has run by the end of this Poll.
        first.Poll(0.0);
        EXPECT_EQ(answered, NotificationPermission::Granted);
        first.RegisterChannel(kChannel);
        // Times are hour, minute, second and repeats are days, hours, minutes: this one fires at
        // 20:00:00 and repeats daily, the next at 12:30:15 every 6 h 30 min. Ids count up from 1,
        // which leaves 0 to mean refused.
        EXPECT_EQ(first.Schedule(Reminder("Evening", {20, 0, 0}, {1, 0, 0})), 1);
        EXPECT_EQ(first.Schedule(Reminder("Lunch", {12, 30, 15}, {0, 6, 30})), 2);
    }
    DesktopNotifications second(file);
    EXPECT_EQ(second.Permission(), NotificationPermission::Granted);
    ASSERT_EQ(second.Channels().size(), 1u);
    EXPECT_EQ(second.Channels()[0].description, "Generic Notification");
    EXPECT_EQ(second.Channels()[0].importance, NotificationImportance::High);
    const auto scheduled = second.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[1].request.title, "Lunch");
    EXPECT_EQ(scheduled[1].request.fireTime.minute, 30);
    EXPECT_EQ(scheduled[1].request.fireTime.second, 15);
    EXPECT_EQ(scheduled[1].request.repeat.hours, 6);
    EXPECT_EQ(scheduled[1].request.repeat.minutes, 30);
    // The reloaded entries hold ids 1 and 2, so the next must be 3; restarting at 1 would give two
    // reminders the same id.
    EXPECT_EQ(second.Schedule(Reminder("Night", {23, 0, 0}, {1, 0, 0})), 3) << "ids continue after a restart";

    second.CancelAllScheduled();
    // A temporary object reads the file while the second one is still alive, so the cancellation
    // must already be on disk and not wait for a destructor.
    EXPECT_TRUE(DesktopNotifications(file).Scheduled().empty());
}

TEST(DesktopNotifications, FileThatIsNotJsonIsReportedAndReplaced) {
    testing::TempDir dir;
    // The array is never closed, so the whole text fails to parse and there are no entries to save
    // one by one.
    dir.Write(kNotificationsFileName, "{\"scheduled\": [ garbage");
    LogCapture capture;
    DesktopNotifications n(dir / kNotificationsFileName);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(capture.Contains((dir / kNotificationsFileName).string(), LogLevel::Error));
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception, and is_object is then false.
    const nlohmann::json rewritten = nlohmann::json::parse(dir.Read(kNotificationsFileName), nullptr, false);
    EXPECT_TRUE(rewritten.is_object());
    // The unreadable text is kept byte for byte beside the new file, under the same name plus
    // ".broken".
    EXPECT_EQ(dir.Read(std::string(kNotificationsFileName) + ".broken"), "{\"scheduled\": [ garbage");
}

TEST(DesktopNotifications, BadEntryIsDroppedNamingItsFieldAndTheRestKept) {
    testing::TempDir dir;
    dir.Write(kNotificationsFileName, R"({
        "permission": "Granted",
        "channels": [{"id": "default_channel", "name": "Default Channel"}],
        "scheduled": [
          {"id": 1, "channelId": "default_channel", "title": "Bad", "fireTime": {"hour": 25}},
          {"id": 2, "channelId": "default_channel", "title": "Good", "fireTime": {"hour": 8, "minute": 5}},
          {"id": 3, "channelId": "elsewhere", "title": "Orphan", "fireTime": {"hour": 8}}
        ]})");
    LogCapture capture;
    DesktopNotifications n(dir / kNotificationsFileName);
    ASSERT_EQ(n.Scheduled().size(), 1u);
    EXPECT_EQ(n.Scheduled()[0].request.title, "Good");
    // The log path uses the position in the array, not the id: id 1 is entry 0, with hour 25 out
    // of range, and id 3 is entry 2, whose channel is not in the list.
    EXPECT_TRUE(capture.Contains("scheduled[0].fireTime.hour", LogLevel::Error));
    EXPECT_TRUE(capture.Contains("scheduled[2].channelId", LogLevel::Error));
    EXPECT_TRUE(capture.Contains(kNotificationsFileName, LogLevel::Error));
    EXPECT_EQ(DesktopNotifications(dir / kNotificationsFileName).Scheduled().size(), 1u) << "the file was rewritten";
}

TEST(RecordingNotifications, RefusesRequestsItCannotDeliver) {
    RecordingNotifications n;
    LogCapture capture;
    EXPECT_EQ(n.Schedule(Reminder("No channel yet", {9, 0, 0}, {1, 0, 0})), 0);
    n.RegisterChannel(kChannel);
    // The channel is registered by now, so each request fails for its one bad field: hour 24 and
    // minute 60 are one past the last valid value, and a repeat of -1 days is negative.
    const NotificationRequest bad[] = {Reminder("Hour", {24, 0, 0}, {}), Reminder("Minute", {1, 60, 0}, {}),
                                       Reminder("Repeat", {1, 0, 0}, {-1, 0, 0})};
    for (const NotificationRequest& r : bad) EXPECT_EQ(n.Schedule(r), 0) << r.title;
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(capture.Contains("fireTime.hour", LogLevel::Error));
    EXPECT_TRUE(capture.Contains("repeat.days", LogLevel::Error));
    // Refused calls are counted too: one without a channel and three with bad fields.
    EXPECT_EQ(n.Count(NotificationCallKind::Schedule), 4u);
}

TEST(RecordingNotifications, PermissionIsAskedOnceAndTheAnswerComesAtPoll) {
    RecordingNotifications n;
    n.SetPromptAnswer(NotificationPermission::Denied);
    std::vector<NotificationPermission> answers;
    n.RequestPermission([&](NotificationPermission p) { answers.push_back(p); });
    EXPECT_TRUE(answers.empty());
    n.Poll(0.0);
    EXPECT_EQ(answers, std::vector<NotificationPermission>{NotificationPermission::Denied});
    // The permission and the prompt answer now disagree on purpose. Granted can only come from the
    // stored permission; a second prompt would have answered Denied.
    n.SetPermission(NotificationPermission::Granted);
    n.SetPromptAnswer(NotificationPermission::Denied);
    n.RequestPermission([&](NotificationPermission p) { answers.push_back(p); });
    n.Poll(1.0);
    EXPECT_EQ(answers.back(), NotificationPermission::Granted) << "granted is not asked again";
}

}  // namespace
}  // namespace engine::device
