#pragma once
// Schedules the game's repeating reminder notifications once per installation. The key that marks the
// work as done is stored only once every notification was scheduled with the permission granted, so a
// refused permission or a failed schedule is tried again at the next start. A time of day already past
// today is first delivered tomorrow, never at once.
#include "engine/core/Component.h"
#include "engine/device/Notifications.h"

#include <functional>
#include <string>
#include <vector>

namespace Dorvane {

class AndroidNotificationController : public engine::Component {
    DORVANE_OBJECT(AndroidNotificationController, engine::Component)

public:
    static constexpr const char* CHANNEL_ID = "default_channel";
    static constexpr const char* PERMISSION = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* NotificationQueuedKey = "Notification_Queued";

    struct NotificationData {
        std::string Title;
        std::string Text;
        std::vector<int> FireTime{0, 0, 0};        // hour, minute, second (local)
        std::vector<int> RepeatInterval{0, 0, 0};  // days, hours, minutes; missing entries are 0

        static void Reflect(engine::TypeBuilder<NotificationData>& t) {
            t.Field("Title", &NotificationData::Title)
                .Field("Text", &NotificationData::Text)
                .Field("FireTime", &NotificationData::FireTime)
                .Field("RepeatInterval", &NotificationData::RepeatInterval);
        }
    };
    std::vector<NotificationData> m_Notifications;

    // Tests set the local time of day; empty means the device's clock.
    static std::function<engine::device::TimeOfDay()> LocalTimeOfDay;

    static engine::device::NotificationRequest CreateNotification(const NotificationData& data,
                                                                  engine::device::TimeOfDay now);

    static void Reflect(engine::TypeBuilder<AndroidNotificationController>& t);
    void Start() override;

private:
    bool ScheduleAll(engine::device::Notifications& notifications);
};

}  // namespace Dorvane
