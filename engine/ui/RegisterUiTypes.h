#pragma once
// Makes every UI component, record and enum known to the field registry (content names them).
namespace engine {
void RegisterUiTypes();
}
