/*
 * Passes a button's state changes on to one Image or Text on this component's own object. Enabling
 * looks up that graphic, styles it for the button's current state and then subscribes, so both the
 * first styling and later changes go through ApplyState. Disabling drops the subscription and
 * leaves the last sprite and colour in place.
 */
#include "framework/ButtonTransitionResponse.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvaKit::UI {

void ButtonTransitionResponse::Reflect(engine::TypeBuilder<ButtonTransitionResponse>& t) {
    t.Field("m_Button", &ButtonTransitionResponse::m_Button);
    t.Field("m_TargetType", &ButtonTransitionResponse::m_TargetType);
    t.Field("m_SpriteSwap", &ButtonTransitionResponse::m_SpriteSwap);
    t.Field("m_SpriteState", &ButtonTransitionResponse::m_SpriteState);
    t.Field("m_ColorTint", &ButtonTransitionResponse::m_ColorTint);
    t.Field("m_ColorBlock", &ButtonTransitionResponse::m_ColorBlock);
}

void ButtonTransitionResponse::OnEnable() {
    // Just the graphic chosen by m_TargetType is looked up and the other reference is cleared, so
    // changing the type takes effect at the next enable.
    image.Reset(m_TargetType == TargetType::Image ? GetObject().GetComponent<engine::Image>() : nullptr);
    textTarget.Reset(m_TargetType == TargetType::Text ? GetObject().GetComponent<engine::Text>() : nullptr);
    KorvaButton* button = m_Button.Get();
    if (!button) {
        engine::log::Error("ButtonTransitionResponse '{}': m_Button is not set", GetObject().Name());
        return;
    }
    // The event reports changes alone, so a state reached before this point, for example while
    // this component was disabled, has to be read here.
    ApplyState(button->CurrentSelectionState());
    buttonStates = button->OnStateTransition.Subscribe([this](KorvaButton::SelectionState s) { ApplyState(s); });
}

void ButtonTransitionResponse::OnDisable() { buttonStates.Reset(); }

void ButtonTransitionResponse::ApplyState(KorvaButton::SelectionState selectionState) {
    engine::Graphic* target = m_TargetType == TargetType::Image ? static_cast<engine::Graphic*>(image.Get())
                                                                : static_cast<engine::Graphic*>(textTarget.Get());
    if (!target) return;
    engine::SelectionState state;
    switch (selectionState) {
        case KorvaButton::SelectionState::Normal:
        case KorvaButton::SelectionState::Highlighted:
        case KorvaButton::SelectionState::Pressed:
        case KorvaButton::SelectionState::Selected:
        // The cast carries the number over unchanged, so both enums must keep the same values for
        // these five states.
        case KorvaButton::SelectionState::Disabled: state = static_cast<engine::SelectionState>(selectionState); break;
        default:
            engine::log::Error("ButtonTransitionResponse '{}': selectionState {} is out of range", GetObject().Name(),
                               static_cast<int>(selectionState));
            return;
    }
    // For a Text target image is null, so m_SpriteSwap has no effect there, while the tint below
    // works for both.
    if (m_SpriteSwap && image) image->SetOverrideSprite(m_SpriteState.For(state));
    if (m_ColorTint) target->SetColor(m_ColorBlock.For(state));
}

}  // namespace KorvaKit::UI
