#pragma once
// Whether a wall stands right in front of the camera (the weapon lowers then).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

#include <cstdint>

namespace Tessaly::Brackwell {

class WallAvoidance final : public engine::Component {
    DORVANE_OBJECT(WallAvoidance, engine::Component)

public:
    engine::Ref<engine::SceneObject> playerCamera;
    engine::Vec3 raycastingOffset{0.0f};
    float distance = 1.0f;
    float radius = 0.5f;
    std::uint32_t layerMask = 0xFFFFFFFFu;

    static void Reflect(engine::TypeBuilder<WallAvoidance>& t);

    bool HasWall() const { return hasWall; }
    void Update() override;

private:
    bool hasWall = false;
};

}  // namespace Tessaly::Brackwell
