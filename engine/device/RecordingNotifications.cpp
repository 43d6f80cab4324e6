/*
 * Logs the kind of each notification call before passing it to MemoryNotifications, which keeps
 * the schedule. DeliverScheduled stands in for the passing of time by moving requests from that
 * schedule to the displayed list.
 */
#include "engine/device/RecordingNotifications.h"

#include <algorithm>
#include <utility>

namespace engine::device {

// Copies every request to the displayed list before erasing anything, so one-time notifications
// are shown too. Deliveries are not logged as calls.
void RecordingNotifications::DeliverScheduled() {
    for (const ScheduledNotification& s : state.scheduled) displayed.push_back(s.request);
    // Ones that fire once are done after their delivery.
    std::erase_if(state.scheduled, [](const ScheduledNotification& s) {
        // A repeat of 0 days, 1 hour and 0 minutes stays scheduled and is displayed again by the
        // next delivery; all zeros means it fires once.
        return s.request.repeat.days == 0 && s.request.repeat.hours == 0 && s.request.repeat.minutes == 0;
    });
}

std::size_t RecordingNotifications::Count(NotificationCallKind kind) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), kind));
}

void RecordingNotifications::RequestPermission(std::function<void(NotificationPermission)> onAnswer) {
    // Logged before the base gets the callback, so the entry is already there when onAnswer runs.
    calls.push_back(NotificationCallKind::RequestPermission);
    MemoryNotifications::RequestPermission(std::move(onAnswer));
}
void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
    calls.push_back(NotificationCallKind::RegisterChannel);
    MemoryNotifications::RegisterChannel(channel);
}
NotificationId RecordingNotifications::Schedule(const NotificationRequest& request) {
    calls.push_back(NotificationCallKind::Schedule);
    return MemoryNotifications::Schedule(request);
}
void RecordingNotifications::CancelAllScheduled() {
    calls.push_back(NotificationCallKind::CancelAllScheduled);
    MemoryNotifications::CancelAllScheduled();
}
void RecordingNotifications::CancelAllDisplayed() {
    calls.push_back(NotificationCallKind::CancelAllDisplayed);
    MemoryNotifications::CancelAllDisplayed();
}

}  // namespace engine::device
