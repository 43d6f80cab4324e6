#pragma once
// The player's camera shakes: each shot (shaped by its weapon's recoil), each hit on the player and each
// blast, weaker the farther the blast. It drives the camera shaker on its own object, which sits at the
// player's eye.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

namespace engine {
class CameraShaker;
}

namespace Dorvane::Data {
struct WeaponRecoilData;
}

namespace Dorvane::Utilities {

class CameraShakeController final : public engine::Component {
    DORVANE_OBJECT(CameraShakeController, engine::Component)

public:
    // A blast this far away or farther shakes at a tenth of its power.
    static constexpr float kFallOffDistance = 30.0f;
    static constexpr float kFarthestShare = 0.1f;

    static CameraShakeController* Instance;

    static void Reflect(engine::TypeBuilder<CameraShakeController>&) {}

    // The share of a blast's power that reaches a camera `distance` away.
    static float FallOff(float distance);

    void Awake() override;
    void OnDestroy() override;

    // One shot's shake; nothing without recoil data.
    void Shake(const Data::WeaponRecoilData* data);
    void Shake(float power, float roughness, float fadeoutTime, const engine::Vec3& direction, const engine::Vec3& position);
    void ShakeWithDistanceFallOff(const engine::Vec3& shakeSource, float power, float roughness, float fadeoutTime,
                                  const engine::Vec3& direction);

    engine::CameraShaker* Shaker() const { return shaker.Get(); }

private:
    engine::Ref<engine::CameraShaker> shaker;
};

}  // namespace Dorvane::Utilities
