/*
 * Fills the device properties once from Linux system files and calls, leaving a default or
 * fallback where a fact can't be read. SetScreen later overwrites the screen values, while
 * Reachability reads the network state afresh on each call.
 */
#include "engine/device/DesktopDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::device {

namespace {

// A missing or unreadable file gives an empty string, which callers treat as unknown. Trailing
// spaces and carriage returns are trimmed so that comparisons and the empty test work.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

DesktopDeviceInfo::DesktopDeviceInfo(DesktopFlags flags) {
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    properties.model = model.empty() ? "desktop" : model;

    utsname name{};
    if (uname(&name) == 0)
        properties.operatingSystem = std::string(name.sysname) + " " + name.release + " / " + name.machine;

    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it can't give. The product is taken in long long: 4,194,304
    // pages of 4,096 bytes make 16,384 MB.
    if (pages > 0 && pageSize > 0)
        properties.systemMemoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));

    // A headless run has no window; this is the size the game lays out for until one reports.
    properties.screenWidth = 1280;
    properties.screenHeight = 720;
    properties.dpi = 0.0f;
    properties.graphicsShaderLevel = 50;
    properties.isMobile = false;
    properties.isEditor = flags.isEditor;
    properties.isDevelopmentBuild = flags.isDevelopmentBuild;
}

// Negative sizes become 0. The density is stored as given, since DeviceInfo::Dpi replaces unusable
// values on reading.
void DesktopDeviceInfo::SetScreen(int width, int height, float dpi) {
    properties.screenWidth = width > 0 ? width : 0;
    properties.screenHeight = height > 0 ? height : 0;
    properties.dpi = dpi;
}

NetworkReachability DesktopDeviceInfo::Reachability() const {
    std::error_code ec;
    // The error_code forms don't throw; a directory that can't be listed ends the loop and reads
    // as not reachable.
    for (std::filesystem::directory_iterator it("/sys/class/net", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == "lo") continue;
        if (FirstLine(it->path() / "operstate") == "up") return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

}  // namespace engine::device
