/*
 * Lays panels side by side, each as large as the canvas, and shows one by moving their shared
 * content to the left. Initialize sets the positions and the number of active panels; SlideTo then
 * turns a panel's index into a content position, at once or through a tween. Next and Previous
 * pick the index and wrap around within the active panels.
 */
#include "game/ui/characters/PanelSlider.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Dorvane::UI {

void PanelSlider::Reflect(engine::TypeBuilder<PanelSlider>& t) {
    t.Field("m_SlidingSpeed", &PanelSlider::m_SlidingSpeed)
        .Field("m_SlidingEase", &PanelSlider::m_SlidingEase)
        .Field("m_Content", &PanelSlider::m_Content)
        .Field("m_PanelRects", &PanelSlider::m_PanelRects);
}

void PanelSlider::Awake() { StartRoutine(DefaultInitialization()); }

// Waits a frame so that other code can call Initialize first with its own panel count; only if
// none did are all panels laid out and the first one shown.
engine::Routine PanelSlider::DefaultInitialization() {
    co_await engine::NextFrame{};
    if (IsInitialized() || m_PanelRects.empty()) co_return;
    Initialize(static_cast<int>(m_PanelRects.size()));
    SlideTo(m_PanelRects.front().Get(), true);
}

void PanelSlider::OnDisable() {
    // The content stays where the slide left it.
    _slide.Kill();
}

engine::RectTransform* PanelSlider::CanvasRect() {
    if (!_canvas) _canvas = GetObject().GetComponentInParent<engine::Canvas>(true);
    return _canvas ? _canvas->GetObject().GetComponent<engine::RectTransform>() : nullptr;
}

float PanelSlider::CanvasWidth() {
    engine::RectTransform* rect = CanvasRect();
    return rect ? rect->Width() : 0.0f;
}

float PanelSlider::CanvasHeight() {
    engine::RectTransform* rect = CanvasRect();
    return rect ? rect->Height() : 0.0f;
}

int PanelSlider::IndexOf(const engine::RectTransform* rect) const {
    for (std::size_t i = 0; i < m_PanelRects.size(); ++i)
        if (m_PanelRects[i].Get() == rect) return static_cast<int>(i);
    return -1;
}

// On a canvas 400 wide the panel centres lie at 200, 600 and 1000. Every panel is placed, but the
// content is only as wide as the active ones: 800 for two.
void PanelSlider::Initialize(int activePanelCount) {
    _activePanelCount = std::clamp(activePanelCount, 0, static_cast<int>(m_PanelRects.size()));
    const float w = CanvasWidth(), h = CanvasHeight();
    for (std::size_t i = 0; i < m_PanelRects.size(); ++i) {
        engine::RectTransform* rect = m_PanelRects[i].Get();
        if (!rect) continue;
        rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({w / 2.0f + w * static_cast<float>(i), 0.0f});
        rect->SetSizeDelta({w, h});
    }
    if (engine::RectTransform* content = m_Content.Get()) {
        content->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        content->SetSizeDelta({w * static_cast<float>(_activePanelCount), 0.0f});
    }
    // An index past a reduced count falls back to the first panel, or to -1 when none is active.
    if (_currentPanelIndex >= _activePanelCount) _currentPanelIndex = _activePanelCount > 0 ? 0 : -1;
}

void PanelSlider::SlideTo(engine::RectTransform* rect, bool immediate) {
    if (!rect) return;
    const int index = IndexOf(rect);
    // A panel outside the carousel keeps the carousel where it is, on a panel that exists.
    if (index < 0 || (IsInitialized() && index >= _activePanelCount)) return;
    engine::RectTransform* content = m_Content.Get();
    const float w = CanvasWidth();
    _currentX = content ? content->AnchoredPosition().x : 0.0f;
    _currentPanelIndex = index;
    // With a width of 400, index 2 gives -800, which brings the panel centred at 1000 to 200, the
    // middle of the canvas.
    _targetX = -w * static_cast<float>(index);
    if (immediate) {
        // A slide left running would overwrite the position set below on its next step.
        _slide.Kill();
        if (content) content->SetAnchoredPosition({_targetX, 0.0f});
        return;
    }
    // A running slide carries on towards the new target from where the content is now.
    if (_slide.IsActive()) return;
    _progress = 0.0f;
    // The callbacks hold a Ref and test it, so a step after the slider is gone does nothing. From
    // 0 to -800, a progress of 0.25 puts the content at -200; the clamp stops an overshooting ease
    // from passing the target.
    engine::Ref<PanelSlider> self(this);
    _slide = engine::Tweens::To<float>([self] { return self ? self->_progress : 1.0f; },
                                       [self](float v) {
                                           if (!self) return;
                                           self->_progress = v;
                                           if (engine::RectTransform* c = self->m_Content.Get())
                                               c->SetAnchoredPosition(
                                                   {self->_currentX + std::clamp(v, 0.0f, 1.0f) * (self->_targetX - self->_currentX), 0.0f});
                                       },
                                       1.0f, m_SlidingSpeed)
                 .SetEase(m_SlidingEase)
                 .SetLink(Life());
}

void PanelSlider::Next() {
    if (!GetObject().ActiveInHierarchy() || _activePanelCount <= 0) return;
    // From -1 this gives panel 0; with three active panels, 2 wraps to 0.
    const int next = (std::max(_currentPanelIndex, -1) + 1) % _activePanelCount;
    SlideTo(m_PanelRects[static_cast<std::size_t>(next)].Get(), false);
}

void PanelSlider::Previous() {
    if (!GetObject().ActiveInHierarchy() || _activePanelCount <= 0) return;
    int previous = _currentPanelIndex - 1;
    // Both 0 and -1 wrap to the last active panel, which is 2 when three are active.
    if (previous < 0) previous = _activePanelCount - 1;
    SlideTo(m_PanelRects[static_cast<std::size_t>(previous)].Get(), false);
}

}  // namespace Dorvane::UI
