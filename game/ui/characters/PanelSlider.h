#pragma once
// The characters carousel: full-screen panels side by side in a moving container, laid out from the size
// of the canvas they sit in. Next and Previous wrap around; a slide asked for while one runs retargets
// the running one, so the carousel always ends on the panel asked for last.
//
// The panel index never leaves the laid-out panels: a panel that is not in the list, or a list shorter
// than the count asked for, leaves the index on a panel that exists.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Dorvane::UI {

class PanelSlider : public engine::Component {
    DORVANE_OBJECT(PanelSlider, engine::Component)

public:
    // Seconds a slide takes.
    float m_SlidingSpeed = 0.15f;
    engine::Ease m_SlidingEase = engine::Ease::Linear;
    engine::Ref<engine::RectTransform> m_Content;
    std::vector<engine::Ref<engine::RectTransform>> m_PanelRects;

    // Lays every panel out one canvas width apart; `activePanelCount` panels take part in the carousel
    // (at most as many as there are rectangles).
    void Initialize(int activePanelCount);
    void SlideTo(engine::RectTransform* rect, bool immediate);
    void Next();
    void Previous();

    int CurrentPanelIndex() const { return _currentPanelIndex; }
    int ActivePanelCount() const { return _activePanelCount; }
    bool IsInitialized() const { return _activePanelCount >= 0; }
    bool IsSliding() const { return _slide.IsActive(); }

    void Awake() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<PanelSlider>& t);

private:
    engine::Routine DefaultInitialization();
    float CanvasWidth();
    float CanvasHeight();
    engine::RectTransform* CanvasRect();
    int IndexOf(const engine::RectTransform* rect) const;

    float _currentX = 0.0f;
    float _targetX = 0.0f;
    float _progress = 0.0f;
    int _currentPanelIndex = -1;
    int _activePanelCount = -1;
    engine::Tween _slide;
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace Dorvane::UI
