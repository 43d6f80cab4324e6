#pragma once
// One authored motion: three curves for the location (x, y, z) and three for the rotation, each with a
// multiplier and the spring that follows them.
#include "engine/anim/AnimationCurve.h"
#include "engine/reflect/Reflect.h"
#include "game/player/kit/Spring.h"

#include <vector>

namespace Tessaly {

struct ACurves {
    float locationMultiplier = 1.0f;
    SpringSettings locationSpring;
    std::vector<engine::AnimationCurve> locationCurves;
    float rotationMultiplier = 1.0f;
    SpringSettings rotationSpring;
    std::vector<engine::AnimationCurve> rotationCurves;

    static void Reflect(engine::TypeBuilder<ACurves>& t) {
        t.Field("locationMultiplier", &ACurves::locationMultiplier)
            .Field("locationSpring", &ACurves::locationSpring)
            .Field("locationCurves", &ACurves::locationCurves)
            .Field("rotationMultiplier", &ACurves::rotationMultiplier)
            .Field("rotationSpring", &ACurves::rotationSpring)
            .Field("rotationCurves", &ACurves::rotationCurves);
    }
};

}  // namespace Tessaly
