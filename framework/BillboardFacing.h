#pragma once
// Keeps its object turned so that its forward axis points away from the main camera, after every other
// update of the frame.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KorvaKit::Utilities {

class BillboardFacing : public engine::Component {
    DORVANE_OBJECT(BillboardFacing, engine::Component)

public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _mainCam;
};

}  // namespace KorvaKit::Utilities
