#pragma once
// The tab button of one weapon class: its normal and active looks; the active tab is drawn above its
// neighbours.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progression/WeaponTypes.h"

namespace Dorvane {

class WeaponTab : public engine::Component {
    DORVANE_OBJECT(WeaponTab, engine::Component)

public:
    Data::WeaponClass WeaponClass = Data::WeaponClass::Pistol;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> m_Normal;
    engine::Ref<engine::Image> m_Active;

    bool Active() const { return _active; }
    void SetActive(bool value);

    static void Reflect(engine::TypeBuilder<WeaponTab>& t);

private:
    bool _active = false;
};

}  // namespace Dorvane
