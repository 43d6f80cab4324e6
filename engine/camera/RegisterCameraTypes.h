#pragma once
// Registers the camera module's components, data assets and enums with the field registry.
namespace engine {
void RegisterCameraTypes();
}
