/*
 * Holds the permission, the channels and the scheduled notifications in one NotificationState and
 * calls StateChanged after changing it, which is where a derived class can react. A channel has to
 * be registered before Schedule accepts a request for it. Permission answers are not given inside
 * RequestPermission: they wait in a queue until Poll.
 */
#include "engine/device/MemoryNotifications.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace engine::device {

namespace {
// An empty result means the value is in range; both ends are allowed.
std::string Range(const char* field, int value, int min, int max) {
    if (value >= min && value <= max) return {};
    return std::string(field) + ": " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
           std::to_string(max);
}
}  // namespace

// Reports only the first problem, in the order listed here. The part before the first colon is the
// field name, and NotificationsJson.cpp splits the text there, so keep the "field: problem" form.
std::string NotificationProblem(const NotificationRequest& r) {
    for (std::string problem : {Range("fireTime.hour", r.fireTime.hour, 0, 23),
                                Range("fireTime.minute", r.fireTime.minute, 0, 59),
                                Range("fireTime.second", r.fireTime.second, 0, 59),
                                Range("repeat.days", r.repeat.days, 0, 3650),
                                Range("repeat.hours", r.repeat.hours, 0, 23 * 3650),
                                Range("repeat.minutes", r.repeat.minutes, 0, 59 * 3650)})
        if (!problem.empty()) return problem;
    if (r.channelId.empty()) return "channelId: empty";
    if (r.title.empty() && r.text.empty()) return "title: empty, and so is text";
    return {};
}

const char* ToString(NotificationPermission permission) {
    switch (permission) {
        case NotificationPermission::NotDetermined: return "NotDetermined";
        case NotificationPermission::Granted: return "Granted";
        case NotificationPermission::Denied: return "Denied";
        case NotificationPermission::DeniedPermanently: return "DeniedPermanently";
    }
    return "Unknown";
}

const char* ToString(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::Low: return "Low";
        case NotificationImportance::Default: return "Default";
        case NotificationImportance::High: return "High";
    }
    return "Unknown";
}

// Granted and DeniedPermanently are final, so they are repeated without a prompt; after a plain
// Denied the user is asked again.
void MemoryNotifications::RequestPermission(std::function<void(NotificationPermission)> onAnswer) {
    const bool known = state.permission == NotificationPermission::Granted ||
                       state.permission == NotificationPermission::DeniedPermanently;
    if (!known) prompting = true;
    waiting.push_back(std::move(onAnswer));
}

void MemoryNotifications::Poll(double) {
    if (waiting.empty()) return;
    // One prompt answers all the requests waiting at this point, however many were made since the
    // last Poll.
    if (prompting) {
        prompting = false;
        state.permission = PromptAnswer();
        StateChanged();
    }
    const NotificationPermission answer = state.permission;
    // The queue is emptied before the first callback runs, so a callback may call
    // RequestPermission again; that request waits for the next Poll.
    for (auto& callback : std::exchange(waiting, {}))
        if (callback) callback(answer);
}

void MemoryNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        log::Error("notifications: a channel needs an id; '{}' not registered", channel.name);
        return;
    }
    // A known id is overwritten where it stands, so the channels keep their order and their ids
    // stay unique.
    auto it = std::find_if(state.channels.begin(), state.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != state.channels.end())
        *it = channel;
    else
        state.channels.push_back(channel);
    StateChanged();
}

NotificationId MemoryNotifications::Schedule(const NotificationRequest& request) {
    if (std::string problem = NotificationProblem(request); !problem.empty()) {
        log::Error("notifications: '{}' not scheduled: {}", request.title, problem);
        return 0;
    }
    const bool channelKnown = std::any_of(state.channels.begin(), state.channels.end(),
                                          [&](const NotificationChannel& c) { return c.id == request.channelId; });
    if (!channelKnown) {
        log::Error("notifications: '{}' not scheduled: channelId: '{}' is not registered", request.title,
                   request.channelId);
        return 0;
    }
    // An id is used up only when the request is accepted; refused requests leave the counter
    // alone.
    const NotificationId id = state.nextId++;
    state.scheduled.push_back(ScheduledNotification{id, request});
    StateChanged();
    return id;
}

// nextId is kept, so ids handed out earlier are not given to new notifications.
void MemoryNotifications::CancelAllScheduled() {
    state.scheduled.clear();
    StateChanged();
}

// Displayed notifications are not part of the state, so StateChanged is not called.
void MemoryNotifications::CancelAllDisplayed() { displayed.clear(); }

}  // namespace engine::device
