#pragma once
// Registers every component, data asset and enum of the anim module with the field registry, so
// content can name them. Call once at start-up (calling again is harmless).
namespace engine {
void RegisterAnimTypes();
}
