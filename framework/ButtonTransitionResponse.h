#pragma once
// Restyles a second image or text of a button (an icon, a label) whenever the KorvaButton it follows
// changes state: a sprite per state, a colour per state, or both, applied at once.
#include "framework/KorvaButton.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace KorvaKit::UI {

class ButtonTransitionResponse : public engine::Component {
    DORVANE_OBJECT(ButtonTransitionResponse, engine::Component)

public:
    enum class TargetType { Image = 0, Text = 1 };

    static void Reflect(engine::TypeBuilder<ButtonTransitionResponse>& t);

    void OnEnable() override;
    void OnDisable() override;

    // Styles the target for `selectionState`; an unknown value is logged and changes nothing.
    void ApplyState(KorvaButton::SelectionState selectionState);

    engine::Ref<KorvaButton> m_Button;
    TargetType m_TargetType = TargetType::Image;
    bool m_SpriteSwap = false;
    engine::SpriteState m_SpriteState;
    bool m_ColorTint = false;
    engine::ColorBlock m_ColorBlock;

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> textTarget;
    engine::Subscription buttonStates;
};

}  // namespace KorvaKit::UI
