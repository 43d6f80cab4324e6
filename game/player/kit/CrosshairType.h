#pragma once
// The crosshair style a weapon asks for; the HUD's crosshair keeps one style object per value.

namespace Tessaly::Brackwell::Interface {

enum class CrosshairType { None = 0, DefaultFourSided = 1, HorizontalOnly = 2, XShape = 3, TShape = 4, Circular = 5 };

}  // namespace Tessaly::Brackwell::Interface
