/*
 * Answers display and device questions from the engine's current services. Each display test takes
 * a fresh snapshot of the screen and compares its shape or its size in inches with a fixed limit,
 * so answers follow a change of screen. The Android level is parsed out of the operating-system
 * text.
 */
#include "framework/HelperPlatform.h"

#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/input/InputSystem.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace KorvaKit::Utilities::Helper {

namespace {
// The defaults stand when there is no world or no input system, so the display tests still give an
// answer then.
struct Screen {
    float width = 1920.0f;
    float height = 1080.0f;
    float dpi = engine::InputSystem::kFallbackDpi;
};
Screen CurrentScreen() {
    Screen s;
    engine::World* world = engine::World::CurrentOrNull();
    if (engine::InputSystem* input = world ? engine::InputSystem::Of(*world) : nullptr) {
        s.width = static_cast<float>(input->ScreenWidth());
        s.height = static_cast<float>(input->ScreenHeight());
        s.dpi = input->Dpi();
    }
    return s;
}
bool InEditor() {
    engine::device::Services* services = engine::device::Current();
    return services && services->deviceInfo && services->deviceInfo->IsEditor();
}
}  // namespace

bool IsIphoneX() { return false; }

bool IsNarrowDisplay() {
    const Screen s = CurrentScreen();
    // The height check comes before the division, so a screen of zero height is not narrow. 1080 x
    // 1920 gives 0.5625, not narrow; 1080 x 2340 gives about 0.46, narrow.
    return IsIphoneX() || (s.height > 0.0f && s.width / s.height < 0.56f);
}

bool IsShortDisplay() {
    const Screen s = CurrentScreen();
    // Pixels divided by dots per inch give inches: 1920 pixels at 480 dpi are 4.0 inches, which is
    // short.
    return s.height / s.dpi < 4.3f;
}

bool IsBigTablet() {
    const Screen s = CurrentScreen();
    return !InEditor() && s.width / s.dpi > 5.0f;
}

int GetAndroidSDKLevel() {
    engine::device::Services* services = engine::device::Current();
    const std::string os = services && services->deviceInfo ? services->deviceInfo->OperatingSystem() : std::string();
    const std::size_t at = os.find("API-");
    int level = 0;
    if (at != std::string::npos) {
        // Skips the four characters of "API-"; parsing then stops at the first non-digit. Missing
        // digits or a number too large for int end in the throw below.
        const char* begin = os.data() + at + 4;
        const auto [end, error] = std::from_chars(begin, os.data() + os.size(), level);
        if (error == std::errc() && end != begin) return level;
    }
    throw std::runtime_error("GetAndroidSDKLevel: the device reports no Android API level (\"" + os + "\")");
}

}  // namespace KorvaKit::Utilities::Helper
