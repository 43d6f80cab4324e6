#pragma once
// Helper: counting a number up or down in a text label (currency labels, rewards). The tweens use the
// tweening library's defaults (OutQuad, scaled time), are tied to the label's object so destroying the
// label kills them, and show `to` when they complete.
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace KorvaKit::Utilities::Helper {

// The label shows prefix + value + suffix on every update; the value in the short form of CovertValueToK
// when `covertToK` is set. `onComplete` may be empty.
engine::Tween AnimateNumberForText(engine::Text& txt, int from, int to, float duration, bool covertToK = false,
                                   std::string prefix = {}, std::string suffix = {}, std::function<void()> onComplete = {});
// The same with the value in the short form of GetRoundUpNumbersAsString.
engine::Tween AnimateNumberForTextRoundUp(engine::Text& txt, int from, int to, float duration, std::string prefix = {},
                                          std::string suffix = {}, std::function<void()> onComplete = {});
// A routine for the caller to run: counts on the scaled clock, one value per frame, then shows `to` and
// calls `onComplete`. Stops quietly when the label is destroyed.
engine::Routine AnimateNumberForTextCorutine(engine::Text& txt, int from, int to, float duration, std::string prefix = {},
                                             std::function<void()> onComplete = {});

}  // namespace KorvaKit::Utilities::Helper
