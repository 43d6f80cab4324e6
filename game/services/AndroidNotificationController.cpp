/*
 * Hands the configured reminders to the device's notification service and remembers in PlayerPrefs
 * when that is done. Start returns early if the stored key exists; otherwise ScheduleAll clears
 * what the device still holds, registers the channel and submits one request per entry, built by
 * CreateNotification. The key is written after a fully successful pass, either directly when
 * permission is already granted or from the player's answer. Until then a later Start repeats the
 * whole pass.
 */
#include "game/services/AndroidNotificationController.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"

#include <ctime>

namespace Dorvane {

using engine::device::NotificationPermission;
using engine::device::TimeOfDay;

std::function<TimeOfDay()> AndroidNotificationController::LocalTimeOfDay;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane::AndroidNotificationController",
                                             [] { AndroidNotificationController::LocalTimeOfDay = nullptr; }};

TimeOfDay DeviceTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this caller-owned struct, so the result does not sit in the static buffer
    // that plain localtime shares.
    std::tm local{};
    localtime_r(&now, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

// A short list is valid because missing entries read as 0: {9, 30} becomes 9:30:00. Values are
// passed on without a range check.
int At(const std::vector<int>& values, std::size_t i) { return i < values.size() ? values[i] : 0; }

int Seconds(const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; }
}  // namespace

void AndroidNotificationController::Reflect(engine::TypeBuilder<AndroidNotificationController>& t) {
    t.Field("m_Notifications", &AndroidNotificationController::m_Notifications);
}

engine::device::NotificationRequest AndroidNotificationController::CreateNotification(const NotificationData& data,
                                                                                      TimeOfDay now) {
    engine::device::NotificationRequest request;
    request.channelId = CHANNEL_ID;
    request.title = data.Title;
    request.text = data.Text;
    request.fireTime = TimeOfDay{At(data.FireTime, 0), At(data.FireTime, 1), At(data.FireTime, 2)};
    // Compares seconds since midnight, and an equal time counts as past. A 9:30:00 reminder is
    // 34200: at 10:00:00 (36000) it gets 1, at 9:00:00 (32400) it gets 0.
    request.daysFromToday = Seconds(request.fireTime) <= Seconds(now) ? 1 : 0;
    // The same indexes mean different units here: {1, 0, 0} is one day, while in FireTime it is
    // one o'clock.
    request.repeat = engine::device::RepeatInterval{At(data.RepeatInterval, 0), At(data.RepeatInterval, 1),
                                                    At(data.RepeatInterval, 2)};
    return request;
}

bool AndroidNotificationController::ScheduleAll(engine::device::Notifications& notifications) {
    // An earlier pass may have scheduled everything and still left the key unset, so without this
    // a retry would add the reminders a second time.
    notifications.CancelAllScheduled();
    notifications.CancelAllDisplayed();
    notifications.RegisterChannel({CHANNEL_ID, "Default Channel", "Generic Notification",
                                   engine::device::NotificationImportance::High});
    // Read once, so all entries are compared with the same moment.
    const TimeOfDay now = LocalTimeOfDay ? LocalTimeOfDay() : DeviceTimeOfDay();
    // One failure does not end the loop; the remaining entries are still submitted. An empty list
    // counts as success.
    bool allScheduled = true;
    for (const NotificationData& data : m_Notifications)
        if (notifications.Schedule(CreateNotification(data, now)) == 0) allScheduled = false;
    return allScheduled;
}

void AndroidNotificationController::Start() {
    if (engine::PlayerPrefs::HasKey(NotificationQueuedKey)) return;
    engine::device::Services* services = engine::device::Current();
    engine::device::Notifications* notifications = services ? services->notifications.get() : nullptr;
    if (!notifications) {
        engine::log::Warning("AndroidNotificationController: no notification service; nothing is scheduled");
        return;
    }
    const bool scheduled = ScheduleAll(*notifications);
    if (!scheduled) {
        engine::log::Warning("AndroidNotificationController: a notification could not be scheduled; trying again next start");
        return;
    }
    if (notifications->Permission() == NotificationPermission::Granted) {
        engine::PlayerPrefs::SetInt(NotificationQueuedKey, 1);
        return;
    }
    // Marked done only once the player has said yes; a refusal leaves it for the next start.
    notifications->RequestPermission([](NotificationPermission answer) {
        // The callback captures nothing, so it does not depend on this component still existing
        // when the player answers.
        if (answer == NotificationPermission::Granted) engine::PlayerPrefs::SetInt(NotificationQueuedKey, 1);
    });
}

}  // namespace Dorvane
