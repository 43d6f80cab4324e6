#pragma once
// The mission map: every mission as a card, one block per world with the world's name, scrolled to the
// current world's block on each show. A tap on an unlocked card opens the start pop-up ("Start Mission",
// or "Replay" for a mission already completed), which loads the mission at once, with no advertisement.
//
// The cards are set up and subscribed on the first show only. A world's first mission belongs to its own
// block, and a current mission in the last world (or a single world) scrolls to that world's block.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"

#include <vector>

namespace Dorvane {

class MissionHolder;

class MissionHoldersChunk : public engine::Component {
    DORVANE_OBJECT(MissionHoldersChunk, engine::Component)

public:
    engine::Ref<engine::Text> m_WorldNameText;
    std::vector<engine::Ref<MissionHolder>> MissionHolders;

    void GetMissionHolders();
    void SetWorldName(const std::string& worldName);
    void RebuildLayout();

    static void Reflect(engine::TypeBuilder<MissionHoldersChunk>& t);
};

}  // namespace Dorvane

namespace Dorvane::UI {

class MapStartMissionUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(MapStartMissionUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<MissionHolder> m_MissionHolder;
    engine::Ref<engine::Button> m_ClosedButton;
    engine::Ref<engine::Button> m_MissionStartButton;
    engine::Ref<engine::Text> m_StartMissionText;

    void Init(const MissionHolder& card);
    void OnMissionStartButtonClick();
    void OnCloseButtonClicked();

    void Show() override;
    void OnShowCompleted() override;
    void Hide() override;

    static void Reflect(engine::TypeBuilder<MapStartMissionUI>& t);
};

}  // namespace Dorvane::UI

namespace Dorvane {

class MapUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(MapUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::RectTransform> m_Content;
    float m_ScrollDuration = 0.5f;
    engine::Ref<UI::MapStartMissionUI> m_MapStartMissionUI;
    std::vector<engine::Ref<MissionHoldersChunk>> m_MissionHoldersChunks;

    static constexpr float kScrollMargin = 50.0f;

    void InitOnce();
    void ScrollToProperPosition(bool snap);
    // The world of the current mission: the last world whose first mission is at or before it.
    int GetCurrentWorldIndex() const;
    void OnMissionButtonClicked(MissionHolder* card);
    void GetWorldsMissionWorlds();
    bool ShowedOnce() const { return _showedOnce; }

    void Show() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MapUI>& t);

private:
    void InitMissionHolders();
    void SubscribeToButtons();
    void UnsubscribeFromButtons();

    bool _showedOnce = false;
    engine::Tween _scroll;
    std::vector<engine::Subscription> _cardTaps;
};

// Shows the icon of the current mission's first weapon class.
class ShowWeaponIconOfMission : public engine::Component {
    DORVANE_OBJECT(ShowWeaponIconOfMission, engine::Component)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_Icons;

    void Start() override;

    static void Reflect(engine::TypeBuilder<ShowWeaponIconOfMission>& t);
};

}  // namespace Dorvane
