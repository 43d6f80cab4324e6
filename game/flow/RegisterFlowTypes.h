#pragma once
// Registers the level-flow components, data assets and records with the field registry, so content can
// name them. Call once at start-up, before content loads.
namespace Dorvane {
void RegisterFlowTypes();
}  // namespace Dorvane
