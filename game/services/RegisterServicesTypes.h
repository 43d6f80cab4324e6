#pragma once
// Registers the service components and their enums with the field registry. Call once at start-up.
namespace Dorvane {
void RegisterServicesTypes();
}  // namespace Dorvane
