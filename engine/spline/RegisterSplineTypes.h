#pragma once
// Registers the spline module's component and enums with the field registry.
namespace engine {
void RegisterSplineTypes();
}
