#pragma once
// The kit's movement, look, view-motion and time types.
namespace Tessaly::Brackwell {

void RegisterMotionTypes();

}  // namespace Tessaly::Brackwell
