/*
 * Binds the creator's cell template, cell list, class and price-order flag to the field names
 * under which a scene stores them.
 */
#include "game/ui/armory/WeaponButtonCreator.h"

#include "engine/reflect/FieldCodec.h"

namespace Dorvane {

void WeaponButtonCreator::Reflect(engine::TypeBuilder<WeaponButtonCreator>& t) {
    t.Field("m_ButtonPrefab", &WeaponButtonCreator::m_ButtonPrefab);
    t.Field("m_WeaponSelectionItems", &WeaponButtonCreator::m_WeaponSelectionItems);
    t.Field("m_WeaponClass", &WeaponButtonCreator::m_WeaponClass);
    t.Field("m_SortByPrice", &WeaponButtonCreator::m_SortByPrice);
}

}  // namespace Dorvane
