/*
 * Judges the phone by screen, shader level and memory, and at Awake hides shadows if it is a weak
 * Android one. Without device information nothing counts as weak.
 */
#include "game/services/QualityEnforcer.h"

#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/render/Light.h"

namespace Dorvane::Utilities {
namespace {

const engine::device::DeviceInfo* Device() {
    const engine::device::Services* services = engine::device::Current();
    return services ? services->deviceInfo.get() : nullptr;
}

bool IsAndroid(const engine::device::DeviceInfo& device) { return device.OperatingSystem().starts_with("Android"); }

}  // namespace

void QualityEnforcer::Awake() {
    const engine::device::DeviceInfo* device = Device();
    // The system is tested here because the static checks look at hardware alone.
    if (device && IsAndroid(*device) && IsLowQualityAndroidDevice()) HideShadow(true);
}

void QualityEnforcer::HideShadow(bool value) { engine::Light::HideShadows(value); }

bool QualityEnforcer::IsLowQualityAndroidDevice() {
    const engine::device::DeviceInfo* device = Device();
    if (!device) return false;
    // One shortfall is enough: 2400 pixels and 420 dpi with shader level 45 is low.
    return device->ScreenHeight() < 1920 || device->Dpi() < 400.0f || device->GraphicsShaderLevel() < 50;
}

bool QualityEnforcer::IsVeryLowQualityAndroidDevice() {
    const engine::device::DeviceInfo* device = Device();
    if (!device || !IsLowQualityAndroidDevice()) return false;
    // Memory counts only for a phone already found low; 3999 MB is under the limit, 4000 is not.
    return device->GraphicsShaderLevel() < 50 || device->Dpi() < 330.0f || device->SystemMemoryMb() / 1000 < 4;
}

}  // namespace Dorvane::Utilities
