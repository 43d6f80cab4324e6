#pragma once
// A marker that interface templates may carry; it has no data and does nothing on its own.
#include "engine/core/Component.h"

class RaycastPaddingHelper : public engine::Component {
    DORVANE_OBJECT(RaycastPaddingHelper, engine::Component)
};
