#pragma once
// Registers the render module's components and enums with the field registry.
namespace engine {
void RegisterRenderTypes();
}
