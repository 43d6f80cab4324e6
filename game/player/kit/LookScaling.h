#pragma once
// The look input on a phone screen: divided by a tenth of the screen's dots per inch, so a swipe turns
// the view by the same amount on every screen. A screen that reports no density counts as 160 dpi.
#include "engine/base/Math.h"

namespace Tessaly::Brackwell {

struct LookScaling {
    static constexpr float kFallbackDpi = 160.0f;

    static float EffectiveDpi(float reportedDpi) { return reportedDpi > 0.0f ? reportedDpi : kFallbackDpi; }
    static engine::Vec2 ForScreen(const engine::Vec2& look, float reportedDpi) { return look / (EffectiveDpi(reportedDpi) / 10.0f); }
};

}  // namespace Tessaly::Brackwell
