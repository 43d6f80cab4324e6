#pragma once
// Three curves read as one vector.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"

#include <vector>

namespace Tessaly::Brackwell {

struct AnimationCurveUtilities {
    // (curve 0, 1, 2 at `time`) for exactly three curves; zero for none or any other count.
    static engine::Vec3 EvaluateCurves(const std::vector<engine::AnimationCurve>* curves, float time) {
        if (!curves || curves->size() != 3) return engine::Vec3(0.0f);
        return {(*curves)[0].Evaluate(time), (*curves)[1].Evaluate(time), (*curves)[2].Evaluate(time)};
    }
    static engine::Vec3 EvaluateCurves(const std::vector<engine::AnimationCurve>& curves, float time) {
        return EvaluateCurves(&curves, time);
    }
    // The largest key count among the curves (a count, not a duration).
    static std::size_t LargestKeyCount(const std::vector<engine::AnimationCurve>& curves) {
        std::size_t n = 0;
        for (const engine::AnimationCurve& curve : curves) n = std::max(n, curve.Length());
        return n;
    }
    // The time of the last key among the curves.
    static float LastKeyTime(const std::vector<engine::AnimationCurve>& curves) {
        float end = 0.0f;
        for (const engine::AnimationCurve& curve : curves)
            if (curve.Length() > 0) end = std::max(end, curve.EndTime());
        return end;
    }
};

}  // namespace Tessaly::Brackwell
