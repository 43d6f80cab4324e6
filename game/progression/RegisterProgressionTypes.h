#pragma once
// Registers every component, data asset, record and enum type of progression with the field registry,
// so content can name them. Call once at start-up, before content loads.
namespace Dorvane {

void RegisterProgressionTypes();

}  // namespace Dorvane
