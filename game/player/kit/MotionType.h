#pragma once
// Which holder a view motion moves: the camera's or the weapon's.
namespace Tessaly::Brackwell {

enum class MotionType { Camera = 0, Item = 1 };

}  // namespace Tessaly::Brackwell
