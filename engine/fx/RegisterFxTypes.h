#pragma once
// Registers the fx module's components, data assets and enums with the field registry.
namespace engine {
void RegisterFxTypes();
}
