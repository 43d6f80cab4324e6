#pragma once
// Registers every component, data asset, record and enum type of the framework with the field
// registry, so content can name them. Call once at start-up, before content loads.
namespace KorvaKit {

void RegisterFrameworkTypes();

}  // namespace KorvaKit
