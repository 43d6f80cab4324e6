/*
 * Each enable builds an endlessly looping tween sequence that raises the text's alpha to 1 and
 * lowers it back to 0. The sequence handle is the only state kept between calls: enabling replaces
 * it and disabling kills it.
 */
#include "framework/TextFadeAndBlinkEffect.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace KorvaKit::UI {

void TextFadeAndBlinkEffect::Reflect(engine::TypeBuilder<TextFadeAndBlinkEffect>& t) {
    t.Field("m_Text", &TextFadeAndBlinkEffect::m_Text);
    t.Field("m_FadeInDuration", &TextFadeAndBlinkEffect::m_FadeInDuration);
    t.Field("m_FadeOutDuration", &TextFadeAndBlinkEffect::m_FadeOutDuration);
    t.Field("m_FadeInEase", &TextFadeAndBlinkEffect::m_FadeInEase);
    t.Field("m_FadeOutEase", &TextFadeAndBlinkEffect::m_FadeOutEase);
}

void TextFadeAndBlinkEffect::OnEnable() {
    // The lambdas below capture this copy, so they keep working on the same text if m_Text is
    // reassigned, and they check it on each call because the text may be destroyed first.
    engine::Ref<engine::Text> text = m_Text;
    if (!text) {
        engine::log::Error("TextFadeAndBlinkEffect '{}': m_Text is not set", GetObject().Name());
        return;
    }
    text->SetAlpha(0.0f);
    auto alphaTo = [text](float alpha, float duration, engine::Ease ease) {
        return engine::Tweens::To<float>([text] { return text ? text->Alpha() : 0.0f; },
                                         [text](float a) {
                                             if (text) text->SetAlpha(a);
                                         },
                                         alpha, duration)
            .SetEase(ease);
    };
    textFadeSeq.Kill();
    // Each pass ends at alpha 0, where the next one starts, so Restart shows no jump. With the
    // default durations a full blink takes 0.5 + 0.5 = 1 second.
    textFadeSeq = engine::Tweens::Sequence()
                      .Append(alphaTo(1.0f, m_FadeInDuration, m_FadeInEase))
                      .Append(alphaTo(0.0f, m_FadeOutDuration, m_FadeOutEase))
                      .SetLoops(-1, engine::LoopType::Restart)
                      .SetTarget(this)
                      .SetLink(Life());
}

// One sequence per enable would pile up, and one outliving its text would write to it.
void TextFadeAndBlinkEffect::OnDisable() { textFadeSeq.Kill(); }

}  // namespace KorvaKit::UI
