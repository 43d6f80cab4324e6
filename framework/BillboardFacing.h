#pragma once
// Keeps its object turned so that its forward axis points away from the main camera (the object tagged
// "MainCamera"), after every other update of the frame.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace KorvaKit::Utilities {

class BillboardFacing : public engine::Component {
    DORVANE_OBJECT(BillboardFacing, engine::Component)

public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::SceneObject> _mainCam;
};

}  // namespace KorvaKit::Utilities
