// The desktop service files (ads settings, remote configuration, notifications) read from any bytes:
// what cannot be used is reported, never a crash or an escaping exception.
#include "engine/device/AdsSettings.h"
#include "engine/device/FileRemoteConfig.h"
#include "engine/device/NotificationsJson.h"
#include "fuzz/FuzzSupport.h"

// The first byte picks the service and the rest is its document. The first two cases read through
// a real file, while notifications are parsed from memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initializer runs once per process, so the log filter is set on the first input
    // only.
    static const bool quiet = (dorvane_fuzz::QuietLogs(), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view bytes = dorvane_fuzz::AsText(data + 1, size - 1);
    // The same path serves every input; WriteFile truncates it, so no bytes of a longer earlier
    // input remain.
    const std::filesystem::path file = dorvane_fuzz::ScratchDirectory() / "service.json";
    switch (data[0] % 3) {
        case 0: {
            dorvane_fuzz::WriteFile(file, bytes);
            std::vector<std::string> errors;
            (void)engine::device::LoadAdsSettings(file, &errors);
            break;
        }
        case 1: {
            dorvane_fuzz::WriteFile(file, bytes);
            engine::device::FileRemoteConfig config(file, 0.0);
            // The file is polled at two different times, and then one getter of each value type
            // runs on whatever was loaded.
            config.Poll(0.0);
            config.Poll(1.0);
            (void)config.GetInt("interstitial_cooldown", 0, 0, 1000);
            (void)config.GetDouble("enemy_health_multiplier", 1.0, 0.1, 10.0);
            (void)config.GetString("ab_group", "");
            (void)config.GetBool("ads_enabled", true);
            break;
        }
        default: {
            // With exceptions turned off, malformed text comes back as a discarded value, which
            // the next line drops. Any valid JSON goes on to FromJson, even a bare number or an
            // array.
            const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
            if (document.is_discarded()) break;
            engine::device::NotificationState state;
            std::vector<std::string> errors;
            (void)engine::device::FromJson(document, "notifications.json", state, errors);
            (void)engine::device::ToJson(state);
            break;
        }
    }
    return 0;
}
