#pragma once
// Registers every physics component type, its fields and the physics enums with the field registry,
// so content can name them. Call once at start-up (calling again is harmless).
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
