#pragma once
// What the weapon would hit where the crosshair points, worked out each frame: a ray from the camera finds
// the aim point, a second from the weapon's muzzle toward it finds what the bullet would really strike
// (cover the camera looks past stops the muzzle's ray). While the player moves fast, or has no weapon in
// hand, the last result stands.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/player/AimHitSelection.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace Tessaly::Brackwell {
class InventoryBehaviour;
class MovementBehaviour;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Utilities {

class AimHitSelectorController final : public engine::Component, public IAimHitSelector {
    DORVANE_OBJECT(AimHitSelectorController, engine::Component)

public:
    // Faster than this the selection holds still.
    static constexpr float kSteadySpeed = 0.2f;
    // The aim point when the camera's ray meets nothing.
    static constexpr float kFreeAimDistance = 50.0f;

    static AimHitSelectorController* Instance;

    float m_MaxDistance = 100.0f;
    std::uint32_t m_LayerMask = 0xFFFFFFFFu;

    static void Reflect(engine::TypeBuilder<AimHitSelectorController>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::SceneObject* HitObject() const override { return hitObject.Get(); }

    // One frame's selection; the parts are looked up again when one is missing.
    void Select();

private:
    void FindParts();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<Tessaly::Brackwell::InventoryBehaviour> _playerInventory;
    engine::Ref<Tessaly::Brackwell::MovementBehaviour> _movementBehaviour;
    engine::Ref<engine::SceneObject> hitObject;
};

}  // namespace Dorvane::Utilities
