#pragma once
// Makes every input component, record and enum known to the field registry.
namespace engine {
void RegisterInputTypes();
}
