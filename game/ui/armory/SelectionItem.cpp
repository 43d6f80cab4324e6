/*
 * Keeps each cell state in a flag and mirrors it onto an optional image in the same setter, so the
 * flag holds even where a prefab leaves the mark out. Weapon cells extend the lock setter with a
 * caption and can fill their icon holder from the weapon's template.
 */
#include "game/ui/armory/SelectionItem.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "framework/GameObjectUtility.h"
#include "game/progression/WeaponData.h"

#include <fmt/format.h>

namespace Dorvane {

namespace {
void ShowMark(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->GetObject().SetActive(shown);
}
}  // namespace

void SelectionItem::Reflect(engine::TypeBuilder<SelectionItem>& t) {
    t.Field("m_EquippedImage", &SelectionItem::m_EquippedImage);
    t.Field("m_LockIcon", &SelectionItem::m_LockIcon);
    t.Field("m_SelectedImage", &SelectionItem::m_SelectedImage);
    t.Field("Button", &SelectionItem::Button);
}

void SelectionItem::SetSelected(bool value) {
    _selected = value;
    ShowMark(m_SelectedImage, value);
}

void SelectionItem::SetEquipped(bool value) {
    _equipped = value;
    ShowMark(m_EquippedImage, value);
}

void SelectionItem::SetLocked(bool value) {
    _locked = value;
    ShowMark(m_LockIcon, value);
}

void WeaponSelectionItem::Reflect(engine::TypeBuilder<WeaponSelectionItem>& t) {
    t.Field("m_LockedText", &WeaponSelectionItem::m_LockedText);
    t.Field("m_GunIconHolder", &WeaponSelectionItem::m_GunIconHolder);
    t.Field("WeaponData", &WeaponSelectionItem::WeaponData);
}

// An override, so code that locks a cell through SelectionItem updates the caption as well. The
// text is written on locking, when a weapon unlocking at 7 reads "Level 7"; unlocking just hides
// it.
void WeaponSelectionItem::SetLocked(bool value) {
    SelectionItem::SetLocked(value);
    if (!m_LockedText) return;
    m_LockedText->GetObject().SetActive(value);
    if (value && WeaponData) m_LockedText->SetText(fmt::format("Level {0}", WeaponData->UnlocksAtLevel));
}

// An icon from an earlier call is neither looked for nor removed here, so call it once per cell.
void WeaponSelectionItem::InstantiateIcon() {
    Data::WeaponData* weapon = WeaponData.Get();
    if (!weapon || !m_GunIconHolder || !weapon->m_IconTemplate.IsSet()) return;
    KorvaKit::Utilities::GameObjectUtility::InstantiatePrefab(weapon->m_IconTemplate.key, &m_GunIconHolder->GetObject().GetTransform());
}

}  // namespace Dorvane
