#pragma once
// A text that fades in and out without end (prompts that invite a tap), on scaled time: it starts
// invisible each time it is enabled, and stops when disabled or destroyed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace KorvaKit::UI {

class TextFadeAndBlinkEffect : public engine::Component {
    DORVANE_OBJECT(TextFadeAndBlinkEffect, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<TextFadeAndBlinkEffect>& t);

    void OnEnable() override;
    void OnDisable() override;
    bool IsBlinking() const { return textFadeSeq.IsActive(); }

    engine::Ref<engine::Text> m_Text;
    float m_FadeInDuration = 0.5f;
    float m_FadeOutDuration = 0.5f;
    engine::Ease m_FadeInEase = engine::Ease::Linear;
    engine::Ease m_FadeOutEase = engine::Ease::Linear;

private:
    engine::Sequence textFadeSeq;
};

}  // namespace KorvaKit::UI
