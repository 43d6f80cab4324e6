#pragma once
// What the game may ask about the device: model, operating system, memory, screen, build flags and the
// operating system's view of the network.
#include <string>

namespace engine::device {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Used whenever the screen's density is unknown (0, negative or not a number), so nothing divides by it.
inline constexpr float kFallbackDpi = 96.0f;

struct DeviceProperties {
    std::string model = "unknown";
    // Free text such as "Linux 6.1.0 / x86_64" or "Android OS 11 / API-30".
    std::string operatingSystem = "unknown";
    int systemMemoryMb = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    float dpi = 0.0f;  // as measured; 0 when unknown (read it through DeviceInfo::Dpi())
    int graphicsShaderLevel = 0;
    bool isMobile = false;
    bool isEditor = false;            // running inside the authoring tools
    bool isDevelopmentBuild = false;  // a debug or test build
};

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual const DeviceProperties& Properties() const = 0;
    virtual NetworkReachability Reachability() const = 0;

    const std::string& Model() const { return Properties().model; }
    const std::string& OperatingSystem() const { return Properties().operatingSystem; }
    int SystemMemoryMb() const { return Properties().systemMemoryMb; }
    int ScreenWidth() const { return Properties().screenWidth; }
    int ScreenHeight() const { return Properties().screenHeight; }
    // Never 0: the measured density, or kFallbackDpi.
    float Dpi() const;
    int GraphicsShaderLevel() const { return Properties().graphicsShaderLevel; }
    bool IsMobile() const { return Properties().isMobile; }
    bool IsEditor() const { return Properties().isEditor; }
    bool IsDevelopmentBuild() const { return Properties().isDevelopmentBuild; }
};

// Test fake: every property is whatever the test sets.
class FakeDeviceInfo final : public DeviceInfo {
public:
    FakeDeviceInfo();
    const DeviceProperties& Properties() const override { return properties; }
    NetworkReachability Reachability() const override { return reachability; }

    DeviceProperties properties;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
};

}  // namespace engine::device
