#pragma once
// Makes the navigation components known to content loading (type names, fields, enum names).
namespace engine {

void RegisterNavTypes();
// Enum names of the navigation fields; the component types call it when first described.
void RegisterNavEnums();

}  // namespace engine
