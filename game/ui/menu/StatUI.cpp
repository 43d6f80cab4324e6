/*
 * Turns one stat value into label text, change text and a bar fill, then slides the bar images
 * there with tweens. SetValues stops the running sequence, writes the texts at once, normalises
 * the value through the given range, and either jumps or builds a new sequence from the tweens
 * that Fill makes. The starting point is read back from the main image's own fill amount, so no
 * earlier value has to be passed in.
 */
#include "game/ui/menu/StatUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Dorvane {

void StatUI::Reflect(engine::TypeBuilder<StatUI>& t) {
    t.Field("m_Label", &StatUI::m_Label);
    t.Field("m_UpdateValue", &StatUI::m_UpdateValue);
    t.Field("m_FillImage", &StatUI::m_FillImage);
    t.Field("m_FillImageIncrement", &StatUI::m_FillImageIncrement);
    t.Field("m_FillImageDecrement", &StatUI::m_FillImageDecrement);
    t.Field("m_DelayBeforeSlide", &StatUI::m_DelayBeforeSlide);
    t.Field("m_SliderDuration", &StatUI::m_SliderDuration);
    t.Field("m_SliderEase", &StatUI::m_SliderEase);
}

// The lambdas hold their own Ref and test it on each call, so a tween that outlives its image
// reads 0 and writes nothing. Each tween lasts m_SliderDuration, whatever the distance.
engine::Tween StatUI::Fill(const engine::Ref<engine::Image>& image, float to, engine::Ease ease) const {
    engine::Ref<engine::Image> target = image;
    engine::Tween tween = engine::Tweens::To<float>([target] { return target ? target->FillAmount() : 0.0f; },
                                                    [target](float f) {
                                                        if (target) target->SetFillAmount(f);
                                                    },
                                                    to, m_SliderDuration);
    tween.SetEase(ease);
    return tween;
}

void StatUI::SetValues(float target, const std::string& updateValue, const std::string& labelPrefix, const ValueRange& valueRange,
                       bool immediate) {
    // Stopped before the fill is read below, so an interrupted slide continues from where the bar
    // stands and two sequences never write the same image.
    _slidingTween.Kill();
    _curretValueRange = valueRange;
    if (m_UpdateValue) {
        m_UpdateValue->SetText(updateValue);
        // An empty change text keeps the previous colour, and the check also guards front(), which
        // needs at least one character.
        if (!updateValue.empty())
            m_UpdateValue->SetColor(updateValue.front() == '+' ? engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    if (m_Label) m_Label->SetText(labelPrefix + UI::StatNumberText(target));
    // A slide cut short may have left either overlay visible, so both are hidden before a new
    // direction is chosen.
    if (m_FillImageIncrement) m_FillImageIncrement->GetObject().SetActive(false);
    if (m_FillImageDecrement) m_FillImageDecrement->GetObject().SetActive(false);
    if (!m_FillImage) return;

    const float old = m_FillImage->FillAmount();
    const float next = valueRange.Normalise(target);
    // A bar standing at exactly 0 jumps instead of sliding, even when immediate is false.
    if (immediate || old == 0.0f) {
        m_FillImage->SetFillAmount(next);
        return;
    }
    _slidingTween = engine::Tweens::Sequence();
    // The completion callbacks capture this, so the sequence is tied to the component's life.
    _slidingTween.SetLink(Life());
    // From 0.4 to 0.6 the increment image grows first, then the main fill follows after the pause:
    // with the default times 0.25 + 0.1 + 0.25 = 0.6 seconds. Without an increment image a rise
    // takes the path below and slides only the main fill before the pause.
    if (old < next && m_FillImageIncrement) {
        m_FillImageIncrement->GetObject().SetActive(true);
        m_FillImageIncrement->SetFillAmount(old);
        _slidingTween.Append(Fill(m_FillImageIncrement, next, engine::Ease::OutQuad))
            .AppendInterval(m_DelayBeforeSlide)
            .Append(Fill(m_FillImage, next, m_SliderEase))
            .OnComplete([this, next] {
                if (m_FillImage) m_FillImage->SetFillAmount(next);
                if (m_FillImageIncrement) m_FillImageIncrement->GetObject().SetActive(false);
            });
        return;
    }
    // Equal values also come this way, with the overlay shown at the unchanged fill until the
    // sequence completes.
    if (m_FillImageDecrement) {
        m_FillImageDecrement->GetObject().SetActive(true);
        m_FillImageDecrement->SetFillAmount(old);
    }
    _slidingTween.Append(Fill(m_FillImage, next, m_SliderEase)).AppendInterval(m_DelayBeforeSlide);
    if (m_FillImageDecrement) _slidingTween.Append(Fill(m_FillImageDecrement, next, m_SliderEase));
    _slidingTween.OnComplete([this] {
        if (m_FillImageDecrement) m_FillImageDecrement->GetObject().SetActive(false);
    });
}

}  // namespace Dorvane
