#pragma once
// One stat bar: a label ("Damage: 45"), a signed change text coloured by its sign, and a bar that moves
// to the new value in two stages: growth shows ahead of the bar first, a loss drops the bar first and
// leaves its trace behind it. A new value replaces a change still running.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/menu/ValueRange.h"

#include <string>


namespace Dorvane {

class StatUI : public engine::Component {
    DORVANE_OBJECT(StatUI, engine::Component)

public:
    engine::Ref<engine::Text> m_Label;
    engine::Ref<engine::Text> m_UpdateValue;
    engine::Ref<engine::Image> m_FillImage;
    engine::Ref<engine::Image> m_FillImageIncrement;
    engine::Ref<engine::Image> m_FillImageDecrement;
    float m_DelayBeforeSlide = 0.1f;
    float m_SliderDuration = 0.25f;
    engine::Ease m_SliderEase = engine::Ease::OutQuad;

    void SetValues(float target, const std::string& updateValue, const std::string& labelPrefix, const ValueRange& valueRange,
                   bool immediate);
    bool IsSliding() const { return _slidingTween.IsActive(); }

    static void Reflect(engine::TypeBuilder<StatUI>& t);

private:
    engine::Tween Fill(const engine::Ref<engine::Image>& image, float to, engine::Ease ease) const;

    ValueRange _curretValueRange;
    engine::Sequence _slidingTween;
};

}  // namespace Dorvane
