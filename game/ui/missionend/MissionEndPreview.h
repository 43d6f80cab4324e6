#pragma once
// Plays one mission-end screen on its own, as a won mission would open it: the mission-complete
// sequence (victory prompt, strip, report, counters, roulette) or the chest screen of a given mission.
// A scene with this component shows the screens without a mission (content/scenes/MissionEnd.scene.json);
// the mission's enemies and hostages are filled in so the report has something to count.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

#include <cstdint>

namespace Dorvane::Characters {
class NpcRuntimeSet;
}
namespace Dorvane::Currencies {
class CurrencyManager;
}
namespace Dorvane::Reward {
class SimpleRewardManager;
}

namespace Dorvane::UI {

class MissionCompleteUI;
class RewardUI;

class MissionEndPreview : public engine::Component {
    DORVANE_OBJECT(MissionEndPreview, engine::Component)

public:
    enum class Screen : std::int32_t { MissionComplete = 0, Chest = 1 };

    Screen m_Screen = Screen::MissionComplete;
    // Referenced so that they load: the wallets, the chest schedule and the mission's characters.
    engine::Ref<Currencies::CurrencyManager> m_Wallets;
    engine::Ref<Reward::SimpleRewardManager> m_Rewards;
    engine::Ref<Characters::NpcRuntimeSet> m_NpcRuntimeSet;
    // Empty: the first of its kind in the scene.
    engine::Ref<MissionCompleteUI> m_MissionComplete;
    engine::Ref<RewardUI> m_Chest;
    int m_LevelNumber = 3;
    int m_Enemies = 6;
    int m_Hostages = 1;

    static void Reflect(engine::TypeBuilder<MissionEndPreview>& t);
    void Start() override;
};

}  // namespace Dorvane::UI
