#pragma once
// The armory's free stars: when a weapon costs more than the wallet holds, this offer grants stars for
// the rewarded ad "rv_free_stars": 15, then 3 fewer after each grant, never fewer than 10, for as long as
// the panel lives. The stars are credited (and saved) in the ad's reward callback itself; the wallet
// labels count when the collection sound plays, and the opener hears back at m_HideDelay.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/UIPanel.h"
#include "game/progression/Currency.h"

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

class BuyStarWithRvUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(BuyStarWithRvUI, KorvaKit::UI::UIPanel)

public:
    static constexpr int kLowestOffer = 10;
    static constexpr int kHighestOffer = 15;
    static constexpr int kOfferStep = 3;

    float m_HideDelay = 2.0f;
    engine::Ref<engine::Text> m_NumberOfStarsText;
    engine::Ref<engine::ParticleSystem> m_StarParticle;
    int m_NumberOfStars = 15;
    engine::Ref<Currencies::Currency> m_CurrencyToChange;
    engine::Ref<Ads::ButtonPlus> m_ClaimRvBtn;
    engine::Ref<engine::Button> m_NoThanksBtn;
    std::string m_CollectionSFX;
    std::function<void()> OnRewardEnd;

    static BuyStarWithRvUI* Instance();
    static void ShowUI(std::function<void()> onRewardEnd);

    void Show() override;
    void OnClaimBtnClick();

    static void Reflect(engine::TypeBuilder<BuyStarWithRvUI>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnReward();
};

}  // namespace Dorvane::UI
