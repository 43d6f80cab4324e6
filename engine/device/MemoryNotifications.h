#pragma once
// Notifications kept in memory; the desktop adds a file under it and the test fake a call log.
#include "engine/device/Notifications.h"

#include <functional>
#include <vector>

namespace engine::device {

struct NotificationState {
    NotificationPermission permission = NotificationPermission::NotDetermined;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    NotificationId nextId = 1;
};

class MemoryNotifications : public Notifications {
public:
    NotificationPermission Permission() const override { return state.permission; }
    void RequestPermission(std::function<void(NotificationPermission)> onAnswer = {}) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override { return state.channels; }
    NotificationId Schedule(const NotificationRequest& request) override;
    std::vector<ScheduledNotification> Scheduled() const override { return state.scheduled; }
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    std::size_t DisplayedCount() const override { return displayed.size(); }
    void Poll(double unscaledNow) override;

protected:
    MemoryNotifications() = default;
    // How the user answers a permission prompt.
    virtual NotificationPermission PromptAnswer() = 0;
    // After every change of the state.
    virtual void StateChanged() {}

    NotificationState state;
    std::vector<NotificationRequest> displayed;

private:
    std::vector<std::function<void(NotificationPermission)>> waiting;
    bool prompting = false;
};

}  // namespace engine::device
