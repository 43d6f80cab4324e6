#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress (0 at t = 0, 1 at
// t = 1; Back and Elastic leave [0, 1] on the way). Tweens ease with OutQuad unless told otherwise;
// sequences ease Linear, so the timing of what they hold is not bent by default.
#include <functional>
#include <limits>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve, e.g. an authored animation curve: progress in, eased progress out.
using EaseCurve = std::function<float(float)>;

namespace easing {

inline constexpr Ease kDefaultTweenEase = Ease::OutQuad;
inline constexpr Ease kDefaultSequenceEase = Ease::Linear;
// Pass for "the curve's standard value": overshoot 1.70158 for Back, amplitude 1 and period 0.3
// (0.45 for InOutElastic) for Elastic.
inline constexpr float kDefaultParam = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultAmplitude = 1.0f;
inline constexpr float kDefaultPeriod = 0.3f;

// Eased progress for `t` (clamped to [0, 1]). `overshootOrAmplitude` is Back's overshoot or
// Elastic's amplitude, `period` Elastic's period; other curves ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultParam, float period = kDefaultParam);

// The name as written in content ("OutBack"), and back; Parse returns false for an unknown name.
const char* Name(Ease ease);
bool Parse(std::string_view name, Ease& out);

}  // namespace easing
}  // namespace engine
