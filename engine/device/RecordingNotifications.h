#pragma once
// Test fake of local notifications: the schedule in memory, every call logged, the user's answer scripted.
#include "engine/device/MemoryNotifications.h"

#include <string>
#include <vector>

namespace engine::device {

enum class NotificationCallKind { RequestPermission, RegisterChannel, Schedule, CancelAllScheduled, CancelAllDisplayed };

class RecordingNotifications final : public MemoryNotifications {
public:
    void SetPromptAnswer(NotificationPermission answer) { promptAnswer = answer; }
    void SetPermission(NotificationPermission permission) { state.permission = permission; }
    // Puts every scheduled notification on screen once, as if its time had come.
    void DeliverScheduled();

    const std::vector<NotificationCallKind>& Calls() const { return calls; }
    std::size_t Count(NotificationCallKind kind) const;

    void RequestPermission(std::function<void(NotificationPermission)> onAnswer = {}) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationId Schedule(const NotificationRequest& request) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;

private:
    NotificationPermission PromptAnswer() override { return promptAnswer; }

    NotificationPermission promptAnswer = NotificationPermission::Granted;
    std::vector<NotificationCallKind> calls;
};

}  // namespace engine::device
