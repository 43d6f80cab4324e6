#pragma once
// The base of every selection cell (weapons, attachments, skins): an equipped, a locked and a selected
// mark, each shown exactly while its state is set. Weapon cells add the unlock-level caption.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane {

class SelectionItem : public engine::Component {
    DORVANE_OBJECT(SelectionItem, engine::Component)

public:
    engine::Ref<engine::Image> m_EquippedImage;
    engine::Ref<engine::Image> m_LockIcon;
    engine::Ref<engine::Image> m_SelectedImage;
    engine::Ref<engine::Button> Button;

    bool Selected() const { return _selected; }
    void SetSelected(bool value);
    virtual bool Equipped() const { return _equipped; }
    virtual void SetEquipped(bool value);
    virtual bool Locked() const { return _locked; }
    virtual void SetLocked(bool value);

    static void Reflect(engine::TypeBuilder<SelectionItem>& t);

protected:
    bool _equipped = false;
    bool _locked = false;
    bool _selected = false;
};

class WeaponSelectionItem : public SelectionItem {
    DORVANE_OBJECT(WeaponSelectionItem, SelectionItem)

public:
    engine::Ref<engine::Text> m_LockedText;
    engine::Ref<engine::RectTransform> m_GunIconHolder;
    engine::Ref<Data::WeaponData> WeaponData;

    void SetLocked(bool value) override;
    // The weapon's icon template under the icon holder; nothing when the weapon has none.
    void InstantiateIcon();

    static void Reflect(engine::TypeBuilder<WeaponSelectionItem>& t);
};

}  // namespace Dorvane
