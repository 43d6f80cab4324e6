#pragma once
// A button that shrinks while pressed and springs back when released, on unscaled time. A release stops
// the press tween where it stands, so a quick tap cannot leave the button shrunk.
#include "framework/ButtonClickPopData.h"

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace KorvaKit::UI {

class ButtonClickPop : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    DORVANE_OBJECT(ButtonClickPop, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<ButtonClickPop>& t);

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // What adding the component in the editor does: the rect and button of this object.
    void UseOwnObject();

    engine::Vec3 InitialScale() const { return initialScale; }

    engine::Ref<engine::RectTransform> m_RootRect;
    engine::Ref<engine::Button> m_Button;
    bool m_DisableWhenNotInteractable = false;
    bool m_KeepInitialScale = false;
    engine::Ref<ButtonClickPopData> m_ButtonPopData;

private:
    bool Suppressed() const;
    void PopTo(engine::Vec3 scale, const ButtonClickPopData::PopAnimationData& data);
    const ButtonClickPopData& Data() const;

    engine::Vec3 initialScale{1.0f};
    engine::Tween popTween;
};

}  // namespace KorvaKit::UI
