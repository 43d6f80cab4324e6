#pragma once
// Sits on the parent of a weapon list's cells while the menu is built: which cell template to use, for
// which class, and the cells it made. The game gives it no behaviour; `dorvane-tools weapon-buttons`
// creates, orders and clears the cells in the scene file.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/WeaponTypes.h"
#include "game/ui/armory/SelectionItem.h"

#include <vector>

namespace Dorvane {

class WeaponButtonCreator : public engine::Component {
    DORVANE_OBJECT(WeaponButtonCreator, engine::Component)

public:
    engine::AssetReference m_ButtonPrefab;
    std::vector<engine::Ref<WeaponSelectionItem>> m_WeaponSelectionItems;
    Data::WeaponClass m_WeaponClass = Data::WeaponClass::Pistol;
    bool m_SortByPrice = false;

    static void Reflect(engine::TypeBuilder<WeaponButtonCreator>& t);
};

}  // namespace Dorvane
