#pragma once
// A target pose for an interface rectangle (anchors, anchored position, uniform scale) that can be
// animated to or snapped to; SimpleUIAnimator plays one on its own rectangle, optionally at start.
#include "engine/ui/RectTransform.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"


namespace Dorvane {

struct SimpleUIAnimation {
    engine::Vec2 m_AnchorMin{0.5f, 0.5f};
    engine::Vec2 m_AnchorMax{0.5f, 0.5f};
    engine::Vec2 m_Position{0.0f, 0.0f};
    float m_Scale = 1.0f;
    float m_Duration = 0.25f;
    engine::Ease m_Ease = engine::Ease::OutQuad;

    // The four tweens start together; each lasts m_Duration with m_Ease.
    engine::Sequence Animate(engine::RectTransform& rect) const;
    void Snap(engine::RectTransform& rect) const;

    static void Reflect(engine::TypeBuilder<SimpleUIAnimation>& t);
};

class SimpleUIAnimator : public engine::Component {
    DORVANE_OBJECT(SimpleUIAnimator, engine::Component)

public:
    SimpleUIAnimation m_SimpleUIAnimation;
    bool m_AnimateOnStart = false;

    void StartAnimation();
    void Start() override;

    static void Reflect(engine::TypeBuilder<SimpleUIAnimator>& t);

private:
    engine::Ref<engine::RectTransform> _rect;
};

}  // namespace Dorvane
