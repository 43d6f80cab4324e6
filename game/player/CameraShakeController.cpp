/*
 * Turns gameplay events into calls on one camera shaker. Weapon recoil and distance-weighted
 * blasts both end in the five-argument Shake, the only place that touches the shaker. Blasts
 * arrive through a sink that Awake installs on ExplosionBehaviour, and OnDestroy removes it.
 */
#include "game/player/CameraShakeController.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/CameraShaker.h"
#include "engine/core/SceneObject.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/progression/WeaponRecoilData.h"

#include <algorithm>

namespace Dorvane::Utilities {

CameraShakeController* CameraShakeController::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.Utilities.CameraShakeController",
                                             [] { CameraShakeController::Instance = nullptr; }};
}  // namespace

// Falls linearly from full power at the source to a tenth at 30 units, then stays there. At 15
// units the share is 1 - 0.9 * 0.5 = 0.55; a negative distance counts as 0.
float CameraShakeController::FallOff(float distance) {
    return 1.0f - (1.0f - kFarthestShare) * std::min(std::max(distance, 0.0f) / kFallOffDistance, 1.0f);
}

void CameraShakeController::Awake() {
    Instance = this;
    shaker.Reset(GetComponent<engine::CameraShaker>());
    if (!shaker) shaker.Reset(GetObject().AddComponent<engine::CameraShaker>());
    // The sink captures nothing and looks up Instance on each call, so it does nothing once the
    // instance is gone.
    ExplosionBehaviour::SetShakeSink([](const engine::Vec3& position, float power, float roughness, float fadeOut,
                                        const engine::Vec3& rotationInfluence) {
        if (Instance) Instance->ShakeWithDistanceFallOff(position, power, roughness, fadeOut, rotationInfluence);
    });
}

void CameraShakeController::OnDestroy() {
    // A controller that has been replaced must leave Instance and the sink alone, since both now
    // serve the newer one.
    if (Instance != this) return;
    Instance = nullptr;
    ExplosionBehaviour::SetShakeSink(nullptr);
}

void CameraShakeController::Shake(const Data::WeaponRecoilData* data) {
    if (!data) return;
    Shake(data->Power, data->Roughness, data->FadeOutTime, engine::Vec3(data->Direction.x, data->Direction.y, 0.0f), engine::Vec3(0.0f));
}

void CameraShakeController::Shake(float power, float roughness, float fadeoutTime, const engine::Vec3& direction,
                                  const engine::Vec3& position) {
    // The shaker takes position before direction, the reverse of this method's own parameters.
    if (engine::CameraShaker* target = shaker.Get()) target->ShakeOnce(power, roughness, 0.0f, fadeoutTime, position, direction);
}

void CameraShakeController::ShakeWithDistanceFallOff(const engine::Vec3& shakeSource, float power, float roughness,
                                                     float fadeoutTime, const engine::Vec3& direction) {
    const float distance = glm::length(GetTransform().Position() - shakeSource);
    Shake(power * FallOff(distance), roughness, fadeoutTime, direction, engine::Vec3(0.0f));
}

}  // namespace Dorvane::Utilities
