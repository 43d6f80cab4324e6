#pragma once
// The counter of one currency on the mission-complete screen: it counts up as the mission report adds
// rewards, multiplies its total when the roulette's advertisement succeeds, and at the end flies the
// amount into the wallet.
//
// The wallet is credited the moment the collection starts (the change is saved at once, with no event);
// only the wallet labels wait, and are told to count after the particles' flight. So no time scale, no
// scene load and no kill of the tweens can lose the reward, and a second collection credits nothing.
// A reward secured ahead (the mission report secures the mission's payout as the mission is won) is in
// the wallet already: the collection credits only what the total grew beyond it (the roulette's part).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/progression/Currency.h"

#include <string>

namespace engine {
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace Dorvane {

class RewardPanel : public engine::Component {
    DORVANE_OBJECT(RewardPanel, engine::Component)

public:
    float m_ShowDuration = 0.3f;
    engine::Ease m_ShowEase = engine::Ease::OutBack;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Text> m_RewardText;
    engine::Ref<engine::ParticleSystem> m_RewardCollectionParticle;
    engine::Ref<engine::ParticleSystem> m_ExtraCollectionParticle;
    bool m_ShowExactCountInParticle = false;
    float m_RewardIncreaseDuration = 1.0f;
    float m_CollectionDuration = 1.0f;
    engine::Ref<Currencies::Currency> m_Currency;
    int m_MockMoneyCurrencyAmount = 0;  // kept with the panel; nothing reads it
    // Seconds from the start of the collection until the wallet labels count (the particles' flight).
    float m_AddCurrencyToAccountDelay = 2.0f;
    // Seconds of scaled time before each count-up starts.
    float m_RewardDelay = 0.0f;
    std::string m_CollectSFX;

    int TotalReward() const { return _totalReward; }
    int SecuredReward() const { return _securedReward; }
    bool IsMultiplied() const { return _isMultiplied; }
    bool IsCollected() const { return _isCollected; }
    // The amount the text shows (it shows thousands in "K" form).
    int ShownAmount() const { return _shownAmount; }

    // Activates the panel, collapses it and returns its scale-in.
    engine::Tween Show();
    void AddReward(int amount);
    // Credits `amount` to the wallet now (saved with this frame), ahead of the count-up that adds it.
    void SecureReward(int amount);
    // The total times the multiplier, rounded half to even (25 x 1.5 = 38, 15 x 1.5 = 22).
    void MultiplyReward(float multiplier);
    // Credits the wallet once and returns the collection's duration in seconds (0 when there is nothing
    // to collect, or it was collected already).
    float CollectReward();
    bool ValidateRect() const;

    static void Reflect(engine::TypeBuilder<RewardPanel>& t);

private:
    void AnimateReward();
    void SetShown(int amount);

    int _totalReward = 0;
    int _securedReward = 0;
    bool _isMultiplied = false;
    bool _isCollected = false;
    int _shownAmount = 0;
    engine::Tween _rewardAnimateTween;
    engine::Tween _rewardDelayCall;
};

}  // namespace Dorvane
