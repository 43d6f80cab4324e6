#pragma once
// Registers the framework's panel, button, text-effect and service component types, their data asset
// and enums with the field registry, so content can name them. Call once at start-up, before content
// loads (beside RegisterFrameworkTypes).
namespace KorvaKit {

void RegisterFrameworkUiTypes();

}  // namespace KorvaKit
