/*
 * Drives the blinking outline with one tween sequence and one brightness value from 0 to 1. Active
 * enables the outline and starts the sequence; its fades pass each value to SetOutlineValues,
 * which turns it into alphas. Diactive stops the sequence and puts everything back to dark, and it
 * runs on enable, on disable and when the last blink completes.
 */
#include "game/ui/menu/OutlinableHandler.h"

#include "engine/core/RefCodec.h"
#include "engine/fx/Outline.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Dorvane {

void OutlinableHandler::Reflect(engine::TypeBuilder<OutlinableHandler>& t) {
    t.Field("AttachmentType", &OutlinableHandler::AttachmentType);
    t.Field("m_NumberOfBlinks", &OutlinableHandler::m_NumberOfBlinks);
    t.Field("m_BlinkInDuration", &OutlinableHandler::m_BlinkInDuration);
    t.Field("m_BlinkOutDelay", &OutlinableHandler::m_BlinkOutDelay);
    t.Field("m_BlinkOutDuration", &OutlinableHandler::m_BlinkOutDuration);
    t.Field("m_Outlinable", &OutlinableHandler::m_Outlinable);
}

void OutlinableHandler::OnEnable() {
    // The colours must be read before Diactive, which writes a fill alpha of 0 into the outline;
    // read afterwards, the stored fill would be invisible in every blink.
    ReadColorsOnce();
    Diactive();
}

void OutlinableHandler::OnDisable() { Diactive(); }

void OutlinableHandler::ReadColorsOnce() {
    // Without an outline the flag stays set, so a later call can still read the colours.
    if (!_readColors || !m_Outlinable) return;
    _readColors = false;
    _frontFillColor = m_Outlinable->m_FrontFillColor;
    _backFillColor = m_Outlinable->m_BackFillColor;
}

void OutlinableHandler::Active() {
    if (m_Outlinable) m_Outlinable->SetEnabled(true);
    ReadColorsOnce();
    Blink();
}

void OutlinableHandler::Blink() {
    // A running blink is stopped but its brightness kept, so the new fade goes on from there
    // instead of jumping to dark.
    if (_blink.IsActive()) _blink.Kill();
    else _lastValue = 0.0f;
    const float from = _lastValue;
    _blink = engine::Tweens::Sequence();
    // Each fade waits kFadeDelay before it moves.
    _blink.AppendInterval(kFadeDelay)
        .Append(Fade(from, 1.0f, m_BlinkInDuration))
        .AppendInterval(m_BlinkOutDelay + kFadeDelay)
        .Append(Fade(1.0f, 0.0f, m_BlinkOutDuration));
    // With the default timings one loop lasts 0.15 + 0.2 + 1.15 + 0.5 = 2.0, and three loops 6.0.
    // A count of zero or less still gives one blink.
    _blink.SetLoops(std::max(1, m_NumberOfBlinks), engine::LoopType::Restart).SetLink(Life()).OnComplete([this] { Diactive(); });
}

engine::Tween OutlinableHandler::Fade(float from, float to, float duration) {
    engine::Tween fade = engine::Tweens::To<float>([from] { return from; },
                                                   [this](float v) {
                                                       _lastValue = v;
                                                       SetOutlineValues(v);
                                                   },
                                                   to, duration);
    fade.SetEase(engine::Ease::OutSine);
    return fade;
}

// The fills are worked out from the stored colours, not the current ones, which already carry the
// last step's alpha and would fade further each time. At value 0.5 with a stored front alpha of
// 0.4, both fills get 0.2.
void OutlinableHandler::SetOutlineValues(float value) {
    if (!m_Outlinable) return;
    const float v = std::clamp(value, 0.0f, 1.0f);
    engine::Color outline = m_Outlinable->GetColor();
    outline.a = v;
    m_Outlinable->SetColor(outline);
    // Both fills take the front fill's alpha, as the blink always has.
    const float fillAlpha = std::clamp(v * _frontFillColor.a, 0.0f, 1.0f);
    engine::Color front = _frontFillColor;
    front.a = fillAlpha;
    engine::Color back = _backFillColor;
    back.a = fillAlpha;
    m_Outlinable->m_FrontFillColor = front;
    m_Outlinable->m_BackFillColor = back;
}

void OutlinableHandler::Diactive() {
    // Stopped first, so that no later step of the fade can light the outline again.
    if (_blink.IsActive()) _blink.Kill();
    _lastValue = 0.0f;
    if (m_Outlinable) m_Outlinable->SetEnabled(false);
    SetOutlineValues(0.0f);
}

}  // namespace Dorvane
