#pragma once
// Desktop notifications: nothing is ever shown, but the permission, channels and schedule are kept in a
// JSON file (notifications.json in the data directory) so a second start sees what the first scheduled.
// A broken file is reported (file and field), copied aside as "<file>.broken", and replaced by what could
// be read from it (nothing, when it is not JSON at all).
#include "engine/device/MemoryNotifications.h"

#include <filesystem>

namespace engine::device {

inline constexpr const char* kNotificationsFileName = "notifications.json";

class DesktopNotifications final : public MemoryNotifications {
public:
    // `promptAnswer` is what the simulated user answers to a permission prompt.
    explicit DesktopNotifications(std::filesystem::path file,
                                  NotificationPermission promptAnswer = NotificationPermission::Granted);

    const std::filesystem::path& File() const { return file; }

private:
    NotificationPermission PromptAnswer() override { return promptAnswer; }
    void StateChanged() override { Save(); }
    void Load();
    void Save();
    void ReplaceBroken(const std::vector<std::string>& errors);

    std::filesystem::path file;
    NotificationPermission promptAnswer;
};

}  // namespace engine::device
