#pragma once
// RectMask2D: clips maskable graphics below it to its rect, for drawing and for pointer hits (a scroll
// view's viewport).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
    DORVANE_OBJECT(RectMask2D, Component)

public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
