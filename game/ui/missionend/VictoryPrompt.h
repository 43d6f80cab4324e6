#pragma once
// The victory banner of the mission-complete screen: pops in at its start layout, plays the victory
// sound with a success haptic, and moves up to make room for the report.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/menu/SimpleUIAnimation.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace Dorvane {

class VictoryPrompt : public engine::Component {
    DORVANE_OBJECT(VictoryPrompt, engine::Component)

public:
    SimpleUIAnimation m_Start;
    SimpleUIAnimation m_MoveUp;
    float m_DelayBeforeMoveUp = 0.5f;
    float m_HideDuration = 0.2f;
    engine::Ease m_HideEase = engine::Ease::InBack;
    std::string m_VictorySFX;

    engine::Tween Show();
    engine::Tween MoveUp();
    engine::Tween Hide();

    static void Reflect(engine::TypeBuilder<VictoryPrompt>& t);

private:
    engine::RectTransform* RectTransform();

    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Dorvane
