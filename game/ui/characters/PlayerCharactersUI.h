#pragma once
// The characters screen of the main menu: a carousel of full-screen panels, one per playable character
// with its 3D preview; the character's stats; Select for an unlocked character (saved as the one played),
// the card progress of a locked one, the skins tab and the upgrade block of the equipped one. Each show
// returns to the character the reward flow has just granted, else to the equipped one.
//
// Panels pair with the characters in order; only paired panels take part in the carousel, so more
// characters than panels (or the other way round) never reads a panel that is not there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "framework/UIPanel.h"

#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Dorvane::Characters {
class PlayerData;
}

namespace Dorvane::UI {

class CardsProgressBar;
class PanelSlider;
class PlayerCharacterPreview;
class PlayerCharactersUI;
class PlayerStatsUI;
class PlayerUpgradeUI;
class SkinTabButton;

class PlayerCharacterPanel : public engine::Component {
    DORVANE_OBJECT(PlayerCharacterPanel, engine::Component)

public:
    engine::Ref<PlayerCharacterPreview> Preview;
    engine::Ref<Characters::PlayerData> PlayerData;

    void Initialize(Characters::PlayerData* playerData);
    void Show();
    void Hide();

    static void Reflect(engine::TypeBuilder<PlayerCharacterPanel>& t);
};

class PlayerCharacterUIButtons : public engine::Component {
    DORVANE_OBJECT(PlayerCharacterUIButtons, engine::Component)

public:
    engine::Ref<engine::Button> m_SelectButtons;
    engine::Ref<engine::Text> m_LockedText;
    engine::Ref<PlayerCharactersUI> m_PlayerCharactersUI;
    engine::Ref<SkinTabButton> m_SkinTabButton;
    engine::Ref<PlayerUpgradeUI> m_PlayerUpgradeUI;

    void ShowProperVisual(Characters::PlayerData* playerData);
    Characters::PlayerData* LastShown() const { return _playerData.Get(); }

    static void Reflect(engine::TypeBuilder<PlayerCharacterUIButtons>& t);

private:
    engine::Ref<Characters::PlayerData> _playerData;
};

class PlayerCharactersUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(PlayerCharactersUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<PanelSlider> m_PanelSlider;
    engine::Ref<SkinTabButton> m_SkinTabButton;
    engine::Ref<PlayerStatsUI> m_PlayerStatsUI;
    engine::Ref<PlayerCharacterUIButtons> m_PlayerCharacterUIButtons;
    engine::Ref<CardsProgressBar> m_CardsProgressBar;
    std::vector<engine::Ref<PlayerCharacterPanel>> m_CharacterPanels;
    engine::Ref<engine::Button> m_SelectButtons;
    engine::Ref<engine::Button> m_Previous;
    engine::Ref<engine::Button> m_Next;

    // Raised at the end of every refresh (the skin-tab badge follows the carousel with it).
    engine::Event<PlayerCharactersUI> OnRefresh;

    void Show() override;
    void Hide() override;
    void Next();
    void Previous();
    void OnSelectButtonClicked();
    void RefreshUI();
    void ResetCurrentPanelPreviewRotation();

    PlayerCharacterPanel* CurrentlyShowingPanel() const { return _currentlyShowingPanel.Get(); }
    Characters::PlayerData* CurrentlyEquippedCharacter() const { return _currentlyEquippedCharacter.Get(); }
    // Panels that hold a character: the carousel's length.
    int PairedPanelCount() const { return _pairedPanels; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<PlayerCharactersUI>& t);

private:
    void PairPanels();
    void ShowProperPanel();

    bool _sliderInitialized = false;
    bool _paired = false;
    int _pairedPanels = 0;
    engine::Ref<Characters::PlayerData> _currentlyEquippedCharacter;
    engine::Ref<PlayerCharacterPanel> _currentlyShowingPanel;
};

}  // namespace Dorvane::UI
