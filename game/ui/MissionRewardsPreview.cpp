/*
 * Drives two reward panels through a timed script: Start shows them and adds the amounts, a
 * delayed call may multiply the totals, and a later one collects them and then shows the boss
 * reward. Each delayed call runs on real time and is linked to this component's life.
 */
#include "game/ui/MissionRewardsPreview.h"

#include "engine/tween/Tweens.h"
#include "game/progression/CurrencyManager.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/UnlockNewWeaponUI.h"

namespace Dorvane {

void MissionRewardsPreview::Reflect(engine::TypeBuilder<MissionRewardsPreview>& t) {
    t.Field("m_Wallets", &MissionRewardsPreview::m_Wallets)
        .Field("m_CashPanel", &MissionRewardsPreview::m_CashPanel)
        .Field("m_StarPanel", &MissionRewardsPreview::m_StarPanel)
        .Field("m_CashReward", &MissionRewardsPreview::m_CashReward)
        .Field("m_StarReward", &MissionRewardsPreview::m_StarReward)
        .Field("m_Multiplier", &MissionRewardsPreview::m_Multiplier)
        .Field("m_MultiplyAfter", &MissionRewardsPreview::m_MultiplyAfter)
        .Field("m_CollectAfter", &MissionRewardsPreview::m_CollectAfter)
        .Field("m_BossReward", &MissionRewardsPreview::m_BossReward);
}

void MissionRewardsPreview::Start() {
    for (RewardPanel* panel : {m_CashPanel.Get(), m_StarPanel.Get()})
        if (panel) panel->Show();
    if (m_CashPanel) m_CashPanel->AddReward(m_CashReward);
    if (m_StarPanel) m_StarPanel->AddReward(m_StarReward);
    // At exactly 1 the call is skipped, which also keeps the panels from being marked as
    // multiplied.
    if (m_Multiplier != 1.0f) {
        engine::Tweens::DelayedCall(m_MultiplyAfter, [this] {
            for (RewardPanel* panel : {m_CashPanel.Get(), m_StarPanel.Get()})
                if (panel) panel->MultiplyReward(m_Multiplier);
        }, true).SetLink(Life());
    }
    // m_MultiplyAfter must be the shorter wait, because a collected panel ignores MultiplyReward.
    if (m_CollectAfter > 0.0f) engine::Tweens::DelayedCall(m_CollectAfter, [this] { Collect(); }, true).SetLink(Life());
}

void MissionRewardsPreview::Collect() {
    float duration = 0.0f;
    // Both panels start collecting now but their durations add up: 1 s each gives 2 s, and the
    // boss reward follows at 2.15 s. A panel with nothing to collect adds 0.
    for (RewardPanel* panel : {m_CashPanel.Get(), m_StarPanel.Get()})
        if (panel) duration += panel->CollectReward();
    if (!m_BossReward) return;
    engine::Tweens::DelayedCall(duration + 0.15f, [this] {
        if (m_BossReward) m_BossReward->Show();
    }, true).SetLink(Life());
}

}  // namespace Dorvane
