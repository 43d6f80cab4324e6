/*
 * Supplies the density fallback shared by all devices, and fixed properties for tests.
 */
#include "engine/device/DeviceInfo.h"

#include <cmath>

namespace engine::device {

float DeviceInfo::Dpi() const {
    const float dpi = Properties().dpi;
    // Zero, negative, infinite and NaN densities all give kFallbackDpi, as the fake device's 0
    // does.
    return std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi;
}

FakeDeviceInfo::FakeDeviceInfo() {
    properties.model = "test device";
    properties.operatingSystem = "Test OS 1 / test";
    properties.systemMemoryMb = 4096;
    properties.screenWidth = 1080;
    properties.screenHeight = 1920;
    properties.dpi = 0.0f;
    properties.graphicsShaderLevel = 50;
}

}  // namespace engine::device
