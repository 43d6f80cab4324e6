#pragma once
// Makes a button an offer button: its ad marks follow the category, and after every click it shows its
// loading mark and stays locked for m_UpdateFrequency seconds so a second tap cannot start a second ad.
// The lock and the refresh count unscaled time: a paused game (time scale 0) still unlocks the button.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "game/services/AdIds.h"

#include <vector>

namespace Dorvane::Ads {

class ButtonPlus : public engine::Component {
    DORVANE_OBJECT(ButtonPlus, engine::Component)

public:
    AdCategory m_AdCategory = AdCategory::None;
    std::vector<engine::Ref<engine::SceneObject>> m_AdVisuals;
    std::vector<engine::Ref<engine::SceneObject>> m_LoadingVisual;
    float m_UpdateFrequency = 3.0f;
    engine::Ref<engine::Button> m_LocalButton;
    engine::UiEvent<> OnClick;

    bool IsAdButton() const { return m_AdCategory != AdCategory::None; }
    void ButtonShown(AdIds placementId);
    void ChangeCategory(AdCategory category);
    void LockButtonFor(float seconds);
    void ChangeInteractable(bool flag);
    void DisableUntilNextRefresh();

    bool IsRefreshDisabled() const { return _isRefreshDisabled; }

    static void Reflect(engine::TypeBuilder<ButtonPlus>& t);

    void Awake() override;
    void Update() override;

private:
    void HandleClick();
    void Refresh();

    float _currentPassedTime = 0.0f;
    bool _isRefreshDisabled = false;
};

}  // namespace Dorvane::Ads
