#pragma once
// The main menu's tab bar. Each tab shows its panels when selected and hides them when left, widens to
// SelectedWidth, and may move the menu's 3D view to its own camera. A tab stays locked until its
// mission number is reached. Moving to a tab on the right slides the level selection out to the left,
// and back again from the left.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"

#include <vector>

namespace Dorvane {

class BottomBarItem : public engine::Component {
    DORVANE_OBJECT(BottomBarItem, engine::Component)

public:
    using SlideDirection = KorvaKit::UI::UIPanel::SlideDirection;

    static inline float SelectedWidth = 350.0f;
    static constexpr float kSelectDuration = 0.25f;

    engine::Ref<engine::Image> m_SelectedImage;
    engine::Ref<engine::SceneObject> m_LockedState;
    engine::Ref<engine::SceneObject> m_UnlockedState;
    int m_UnlockAt = 0;
    engine::Ref<engine::Text> m_UnlockAtText;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Button> Button;
    std::vector<engine::Ref<KorvaKit::UI::UIPanel>> m_Panel;
    engine::Ref<engine::VirtualCamera> Camera;

    int Index = 0;

    void Select(bool animate, SlideDirection direction);
    void Deselect(bool animate, SlideDirection direction);
    void UpdateHorizontalGroup();
    bool Locked() const { return _locked; }
    bool IsResizing() const { return _selectionTween.IsActive(); }

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<BottomBarItem>& t);

private:
    void Resize(bool animate, engine::Vec2 size);

    engine::Vec2 _normalSize{0.0f, 0.0f};
    bool _locked = false;
    engine::Tween _selectionTween;
};

class BottomBarUI : public engine::Component {
    DORVANE_OBJECT(BottomBarUI, engine::Component)

public:
    engine::Ref<engine::Canvas> m_Canvas;
    std::vector<engine::Ref<BottomBarItem>> m_BottomBarItems;
    engine::Ref<BottomBarItem> m_DefaultItem;

    void SwitchTo(BottomBarItem* item);
    BottomBarItem* Selected() const { return _selectedButton.Get(); }

    void Start() override;

    static void Reflect(engine::TypeBuilder<BottomBarUI>& t);

private:
    engine::Ref<BottomBarItem> _selectedButton;
};

// The panel of the currency counters; it shows at start.
class TopBarUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(TopBarUI, KorvaKit::UI::UIPanel)

public:
    void Start() override;
    static void Reflect(engine::TypeBuilder<TopBarUI>&) {}
};

// Reports that the main menu was loaded.
class MainMenuAnalytics : public engine::Component {
    DORVANE_OBJECT(MainMenuAnalytics, engine::Component)

public:
    void Start() override;
    static void Reflect(engine::TypeBuilder<MainMenuAnalytics>&) {}
};

}  // namespace Dorvane
