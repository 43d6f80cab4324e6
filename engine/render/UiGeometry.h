#pragma once
// Shapes of UI images, without OpenGL: the part of an image's unit square (0..1 on both axes, y up)
// that shows for its fill, as a triangle fan, and the rect a preserved sprite aspect leaves.
#include "engine/base/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine::render {

// A fan: the first point is shared by every triangle (point 0, i, i + 1). Empty when nothing shows.
// Matches Image::HitTest: what is drawn is what takes hits.
std::vector<Vec2> FillFan(FillMethod method, int origin, bool clockwise, float amount);

// The largest rect of the sprite's aspect (width / height) centred in `rect`.
UiRect PreserveAspect(const UiRect& rect, float spriteAspect);

}  // namespace engine::render
