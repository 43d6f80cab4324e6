#pragma once
// The skins tab of the characters screen: a three-column grid of the skins of the character on show.
// A tap on an unlocked skin wears it at once (saved) and the panel's preview shows the new look; locked
// skins show a lock and change nothing. Any tap starts the skins' content download when it never ran
// or failed. The tab button hides itself while the tab is open.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "game/ui/armory/GridScroller.h"
#include "game/ui/armory/SelectionItem.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine
namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters

namespace Dorvane::UI {

class PlayerCharactersUI;
class SkinTabButton;

class SkinSelectionItem : public SelectionItem {
    DORVANE_OBJECT(SkinSelectionItem, SelectionItem)

public:
    engine::Ref<Characters::PlayerData> PlayerData;
    engine::Ref<Characters::PlayerSkin> PlayerSkin;
    engine::Ref<engine::Image> m_IconImage;
    engine::Ref<engine::Image> m_EquippedTick;

    // Raised when the cell receives its skin (its badge binds on it).
    engine::Event<SkinSelectionItem> OnInitialize;

    void Initialize(Characters::PlayerData* playerData, Characters::PlayerSkin* playerSkin);
    void SetIcon(const std::string& sprite);
    void SetEquipped(bool value) override;

    static void Reflect(engine::TypeBuilder<SkinSelectionItem>& t);
};

class SkinTab : public engine::Component {
    DORVANE_OBJECT(SkinTab, engine::Component)

public:
    static constexpr int kColumns = 3;

    GridScroller m_GridScroller;
    std::string m_SkinEquipSFX;
    // The content label of the downloadable skins.
    engine::AssetReference m_SkinJobKey;
    engine::Ref<engine::SceneObject> m_TabPanel;
    engine::Ref<PlayerCharactersUI> m_PlayerCharactersUI;
    std::vector<engine::Ref<SkinSelectionItem>> m_SkinSelectionItems;
    engine::Ref<SkinTabButton> m_SkinTabButton;
    engine::Ref<engine::Button> m_Close;

    void Show();
    void Hide();
    void Initialize();
    void OnSelectSkin(SkinSelectionItem* item);
    void SetCurrentlySelectedItem(SkinSelectionItem* item);
    void UpdateSkinButtons();
    void ScrollToProperItem();
    void StartDownloadingWeaponBundleIfNeeded();
    // Authoring: the cells found among the tab's children, inactive ones included.
    void GetSkinSelectionItems();

    bool IsShowing() const { return _isShowing; }
    Characters::PlayerData* ListedCharacter() const { return _playerData.Get(); }
    SkinSelectionItem* SelectedItem() const { return _selected.Get(); }

    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<SkinTab>& t);

private:
    bool _isShowing = false;
    engine::Ref<Characters::PlayerData> _playerData;
    engine::Ref<SkinSelectionItem> _selected;
};

class SkinTabButton : public engine::Component {
    DORVANE_OBJECT(SkinTabButton, engine::Component)

public:
    static constexpr const char* kButtonName = "PlayerSkinButton";
    static constexpr const char* kMenuName = "PlayerSkinTab";

    engine::Ref<engine::Button> m_Button;
    engine::Ref<SkinTab> m_SkinTab;

    void ShowTab();
    void HideTab();
    void OnButtonClick();

    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<SkinTabButton>& t);
};

}  // namespace Dorvane::UI
