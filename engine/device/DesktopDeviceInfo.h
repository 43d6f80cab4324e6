#pragma once
// The desktop as a device: facts read from the system once, the screen told by the window.
#include "engine/device/DeviceInfo.h"

namespace engine::device {

struct DesktopFlags {
    bool isEditor = false;
    bool isDevelopmentBuild = false;
};

class DesktopDeviceInfo final : public DeviceInfo {
public:
    explicit DesktopDeviceInfo(DesktopFlags flags = {});

    const DeviceProperties& Properties() const override { return properties; }
    // Any network interface other than loopback that is up counts as a local-area network.
    NetworkReachability Reachability() const override;

    // The window reports its size and density (0 when unknown) once it exists.
    void SetScreen(int width, int height, float dpi);
    void SetGraphicsShaderLevel(int level) { properties.graphicsShaderLevel = level; }

private:
    DeviceProperties properties;
};

}  // namespace engine::device
