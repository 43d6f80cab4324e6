#pragma once
// The main menu's health-pack offer: 3 packs for the rewarded ad "rv_health_pack". After the reward a
// burst plays, the collection sound follows at three quarters of m_HideDelay, and at m_HideDelay the
// opener's callback (which stores the packs) runs and the pop-up hides. One instance per scene. A pop-up
// that goes away (a scene change) before then runs the callback as it goes, so a watched ad's packs are
// never lost.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/UIPanel.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine
namespace Dorvane::Ads {
class ButtonPlus;
}

namespace Dorvane::UI {

class HealthPackPopupUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(HealthPackPopupUI, KorvaKit::UI::UIPanel)

public:
    float m_HideDelay = 2.0f;
    engine::Ref<engine::Text> m_NumberOfPackText;
    engine::Ref<engine::ParticleSystem> m_HealthParticle;
    engine::Ref<Ads::ButtonPlus> m_ClaimRvBtn;
    engine::Ref<engine::Button> m_NoThanksBtn;
    std::string m_CollectionSFX;
    std::function<void()> OnRewardEnd;

    static HealthPackPopupUI* Instance();
    // Nothing happens (and the callback never runs) without a pop-up in the scene.
    static void ShowUI(std::function<void()> onRewardEnd);

    void Show() override;
    void OnClaimBtnClick();
    void OnCloseBtnClick();

    static void Reflect(engine::TypeBuilder<HealthPackPopupUI>& t);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnReward();
    void EndReward();

    bool rewardPending = false;

    int _numberOfHealthPack = 3;
};

}  // namespace Dorvane::UI
