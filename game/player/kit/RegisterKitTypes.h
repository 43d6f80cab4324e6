#pragma once
namespace Tessaly::Brackwell {

// Every component, asset and enum of the shooter kit, for content and tests.
void RegisterKitTypes();

}  // namespace Tessaly::Brackwell
