#pragma once
// One card of the chest screen as the reward items see it: the items play their grant effects on it.
// The chest screen's RewardCard (game/ui/missionend) implements it.
#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Transform;
}
namespace Dorvane::Currencies {
class Currency;
}

namespace Dorvane::UI {

class RewardCardBase : public engine::Component {
    DORVANE_OBJECT(RewardCardBase, engine::Component)

public:
    // The transform of the card's visual.
    virtual engine::Transform* Holder() = 0;
    // Particles with the currency's icon fly to the wallet's counter, with the card's reward sound.
    virtual void PlayParticle(Currencies::Currency* currency) = 0;
    // Counts the card's "+N" title down to 0, then calls onComplete.
    virtual void DecreaseCurrencyAmountTxtToZero(std::function<void()> onComplete) = 0;
    virtual void SendDuplicateRewardCardToGunIcon() = 0;
    virtual void SendDuplicateRewardCardToCharacterIcon() = 0;
};

}  // namespace Dorvane::UI
