#pragma once
// Local notifications: a permission, channels, and repeating notifications scheduled at a time of day.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine::device {

enum class NotificationPermission { NotDetermined, Granted, Denied, DeniedPermanently };
enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

// Local time of the first delivery, today.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Time between deliveries; all zero means the notification fires once.
struct RepeatInterval {
    int days = 0;
    int hours = 0;
    int minutes = 0;
};

struct NotificationRequest {
    std::string channelId;
    std::string title;
    std::string text;
    TimeOfDay fireTime;
    RepeatInterval repeat;
    // The first delivery is this many days after today (a time of day already past today is tomorrow's).
    int daysFromToday = 0;
};

using NotificationId = int;  // 0 is never a valid id

struct ScheduledNotification {
    NotificationId id = 0;
    NotificationRequest request;
};

// What is wrong with `request`, naming the field ("fireTime.hour: 25 is outside 0..23"), or empty.
std::string NotificationProblem(const NotificationRequest& request);
const char* ToString(NotificationPermission permission);
const char* ToString(NotificationImportance importance);

class Notifications {
public:
    virtual ~Notifications() = default;

    virtual NotificationPermission Permission() const = 0;
    // Asks the user unless the answer is already known; `onAnswer` gets the permission during a later Poll.
    virtual void RequestPermission(std::function<void(NotificationPermission)> onAnswer = {}) = 0;

    // Registering an id again replaces that channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;

    // Refuses (returns 0, with an error logged) a request whose channel is not registered or whose fields are
    // out of range.
    virtual NotificationId Schedule(const NotificationRequest& request) = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual std::size_t DisplayedCount() const = 0;

    virtual void Poll(double unscaledNow) = 0;
};

}  // namespace engine::device
