#pragma once
// The recoil shake of a weapon, read by the player's weapon when it fires.
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"

namespace Dorvane::Data {

struct WeaponRecoilData {
    float Power = 0.0f;
    float Roughness = 0.0f;
    engine::Vec2 Direction{0.0f, 0.0f};
    float FadeOutTime = 0.0f;

    static void Reflect(engine::TypeBuilder<WeaponRecoilData>& t) {
        t.Field("Power", &WeaponRecoilData::Power)
            .Field("Roughness", &WeaponRecoilData::Roughness)
            .Field("Direction", &WeaponRecoilData::Direction)
            .Field("FadeOutTime", &WeaponRecoilData::FadeOutTime);
    }
};

}  // namespace Dorvane::Data
