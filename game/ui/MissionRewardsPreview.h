#pragma once
// Plays the mission-end rewards on their own, as the mission-complete screen will drive them: the cash
// and star counters appear and count the mission's rewards, the roulette's multiplier may follow, then
// the amounts are collected into the wallets and the boss reward is offered. A scene with this component
// shows the reward screens without a mission (content/scenes/RewardScreens.scene.json).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

namespace Dorvane::Currencies {
class CurrencyManager;
}

namespace Dorvane {

class RewardPanel;

namespace UI {
class UnlockNewWeaponUI;
}

class MissionRewardsPreview : public engine::Component {
    DORVANE_OBJECT(MissionRewardsPreview, engine::Component)

public:
    // Referenced so that the wallets load their balances.
    engine::Ref<Currencies::CurrencyManager> m_Wallets;
    engine::Ref<RewardPanel> m_CashPanel;
    engine::Ref<RewardPanel> m_StarPanel;
    int m_CashReward = 0;
    int m_StarReward = 0;
    // 1 leaves the totals as they are.
    float m_Multiplier = 1.0f;
    float m_MultiplyAfter = 1.5f;
    // Seconds of real time before the collection; 0 or less: the counters stay.
    float m_CollectAfter = 0.0f;
    engine::Ref<UI::UnlockNewWeaponUI> m_BossReward;

    static void Reflect(engine::TypeBuilder<MissionRewardsPreview>& t);

    void Start() override;

private:
    void Collect();
};

}  // namespace Dorvane
