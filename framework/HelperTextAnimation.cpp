/*
 * Counts a number through a label's text in two ways. The two tween functions differ only in the
 * formatter they hand to CountInLabel, which builds the tween, writes the label on each update and
 * ties it to the label's object. The routine version does its own timing from the world's clock
 * and checks on each pass that the label still exists.
 */
#include "framework/HelperTextAnimation.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/HelperText.h"

#include <memory>

namespace KorvaKit::Utilities::Helper {

namespace {
engine::Tween CountInLabel(engine::Text& txt, int from, int to, float duration,
                           std::function<std::string(int)> format, std::function<void()> onComplete) {
    // The current value lives on the heap because both tween closures use it after this function
    // has returned.
    auto value = std::make_shared<int>(from);
    engine::Text* label = &txt;
    engine::Tween tween = engine::Tweens::To<int>(
                              [value] { return *value; },
                              [value, label, format](int v) {
                                  *value = v;
                                  // The raw label pointer relies on the link below, which ends the
                                  // tween together with the label's object.
                                  label->SetText(format(v));
                              },
                              to, duration)
                              .SetTarget(label)
                              .SetLink(txt.GetObject().Life());
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}
}  // namespace

engine::Tween AnimateNumberForText(engine::Text& txt, int from, int to, float duration, bool covertToK,
                                   std::string prefix, std::string suffix, std::function<void()> onComplete) {
    return CountInLabel(
        txt, from, to, duration,
        [covertToK, prefix = std::move(prefix), suffix = std::move(suffix)](int v) {
            // The closure owns its prefix and suffix, since it runs long after the caller's
            // arguments are gone.
            return prefix + (covertToK ? CovertValueToK(v) : std::to_string(v)) + suffix;
        },
        std::move(onComplete));
}

engine::Tween AnimateNumberForTextRoundUp(engine::Text& txt, int from, int to, float duration, std::string prefix,
                                          std::string suffix, std::function<void()> onComplete) {
    return CountInLabel(
        txt, from, to, duration,
        [prefix = std::move(prefix), suffix = std::move(suffix)](int v) {
            // An int argument selects the integer template, so the value is shortened without
            // first passing through float.
            return prefix + GetRoundUpNumbersAsString(v) + suffix;
        },
        std::move(onComplete));
}

engine::Routine AnimateNumberForTextCorutine(engine::Text& txt, int from, int to, float duration, std::string prefix,
                                             std::function<void()> onComplete) {
    // The reference turns empty when the label is destroyed, so it must be tested again after
    // every wait. Prefix and callback are by-value parameters and stay alive in the coroutine
    // frame.
    engine::Ref<engine::Text> label(&txt);
    engine::Time& time = txt.GetWorld().GetTime();
    const double start = time.TimeSinceStart();
    // A duration of zero or less skips the loop, and with it the division by duration, and shows
    // the end value straight away.
    while (time.TimeSinceStart() < start + duration) {
        if (!label) co_return;
        const float elapsed = static_cast<float>(time.TimeSinceStart() - start);
        // Linear, with the fraction cut off: from 0 to 10 over 2 seconds, 0.5 seconds gives 2.5
        // and shows 2.
        const auto value = static_cast<int>(elapsed * static_cast<float>(to - from) / duration + static_cast<float>(from));
        label->SetText(prefix + std::to_string(value));
        co_await engine::EndOfFrame();
    }
    // The label may have gone during the last wait; the callback is then not called either.
    if (!label) co_return;
    label->SetText(prefix + std::to_string(to));
    if (onComplete) onComplete();
}

}  // namespace KorvaKit::Utilities::Helper
