/*
 * Moves the holder between rest and the equipped item's lowered offsets. Tick reads the state from
 * LowerWeapon and sets the spring targets; the getters step the springs with the interpolation
 * settings of the data that Tick stored, so they depend on a Tick having found some.
 */
#include "game/player/kit/LoweredMotion.h"

#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/MotionSources.h"

namespace Tessaly::Brackwell {

void LoweredMotion::Reflect(engine::TypeBuilder<LoweredMotion>& t) {
    t.Field("lowerWeapon", &LoweredMotion::lowerWeapon)
        .Field("characterBehaviour", &LoweredMotion::characterBehaviour)
        .Field("inventoryBehaviour", &LoweredMotion::inventoryBehaviour);
}

void LoweredMotion::Tick() {
    if (!lowerWeapon || !characterBehaviour || !inventoryBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    ItemAnimationDataBehaviour* data = EquippedItemAnimationData(inventoryBehaviour.Get());
    if (!data) return;
    lowerData = data->GetLowerData();
    if (!lowerData) return;
    const bool lowered = lowerWeapon->IsLowered();
    // Raising the weapon sets a target of zero rather than cutting the motion, so the springs
    // carry the holder back smoothly.
    locationSpring.UpdateEndValue(lowered ? lowerData->locationOffset : engine::Vec3(0.0f));
    rotationSpring.UpdateEndValue(lowered ? lowerData->rotationOffset : engine::Vec3(0.0f));
}

engine::Vec3 LoweredMotion::GetLocation() {
    if (!lowerData) {
        Log::ReferenceError(this);
        return engine::Vec3(0.0f);
    }
    // Each call advances the spring, so calling this more than once per frame would speed the
    // motion up.
    return locationSpring.Evaluate(lowerData->interpolation);
}

engine::Vec3 LoweredMotion::GetEulerAngles() {
    if (!lowerData) {
        Log::ReferenceError(this);
        return engine::Vec3(0.0f);
    }
    return rotationSpring.Evaluate(lowerData->interpolation);
}

}  // namespace Tessaly::Brackwell
