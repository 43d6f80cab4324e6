/*
 * Takes the place of the level flow for a single mission-end screen: Start fills in the character
 * totals, looks up the screens that were left unset and calls Show on the chosen one.
 */
#include "game/ui/missionend/MissionEndPreview.h"

#include "engine/core/World.h"
#include "game/characters/RuntimeSets.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/SimpleRewardManager.h"
#include "game/ui/missionend/MissionCompleteUI.h"
#include "game/ui/missionend/RewardUI.h"

namespace Dorvane::UI {

void MissionEndPreview::Reflect(engine::TypeBuilder<MissionEndPreview>& t) {
    t.Field("m_Screen", &MissionEndPreview::m_Screen)
        .Field("m_Wallets", &MissionEndPreview::m_Wallets)
        .Field("m_Rewards", &MissionEndPreview::m_Rewards)
        .Field("m_NpcRuntimeSet", &MissionEndPreview::m_NpcRuntimeSet)
        .Field("m_MissionComplete", &MissionEndPreview::m_MissionComplete)
        .Field("m_Chest", &MissionEndPreview::m_Chest)
        .Field("m_LevelNumber", &MissionEndPreview::m_LevelNumber)
        .Field("m_Enemies", &MissionEndPreview::m_Enemies)
        .Field("m_Hostages", &MissionEndPreview::m_Hostages);
}

void MissionEndPreview::Start() {
    // The totals have to be in place before Show, because the report reads them while it builds
    // its sequence. With the defaults, rows that use this set count 6 enemies and 1 hostage.
    if (Characters::NpcRuntimeSet* npcs = m_NpcRuntimeSet.Get()) {
        npcs->TotalEnemyCount = m_Enemies;
        npcs->TotalHostageCount = m_Hostages;
    }
    // The screens come from a template, whose insides the scene cannot name: the first of each is used.
    if (!m_MissionComplete) m_MissionComplete.Reset(GetWorld().FindObjectOfType<MissionCompleteUI>(true));
    if (!m_Chest) m_Chest.Reset(GetWorld().FindObjectOfType<RewardUI>(true));
    if (m_Screen == Screen::Chest) {
        if (RewardUI* chest = m_Chest.Get()) {
            // The number goes in before Show, since no mission was won that could supply it.
            chest->SetLevelNumber(m_LevelNumber);
            chest->Show();
        }
        // Leaving here keeps the mission-complete screen from opening on top of the chest.
        return;
    }
    if (MissionCompleteUI* complete = m_MissionComplete.Get()) complete->Show();
}

}  // namespace Dorvane::UI
