/*
 * Shows either the normal or the active image of a weapon class tab and moves the tab within its
 * parent.
 */
#include "game/ui/armory/WeaponTab.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"

namespace Dorvane {

void WeaponTab::Reflect(engine::TypeBuilder<WeaponTab>& t) {
    t.Field("WeaponClass", &WeaponTab::WeaponClass);
    t.Field("Button", &WeaponTab::Button);
    t.Field("m_Normal", &WeaponTab::m_Normal);
    t.Field("m_Active", &WeaponTab::m_Active);
}

void WeaponTab::SetActive(bool value) {
    _active = value;
    if (m_Normal) m_Normal->GetObject().SetActive(!value);
    if (m_Active) m_Active->GetObject().SetActive(value);
    // Deactivating leaves the sibling order alone; only an activated tab moves.
    if (value) GetObject().SetAsLastSibling();
}

}  // namespace Dorvane
