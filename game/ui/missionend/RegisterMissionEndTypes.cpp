/*
 * Passes each mission-end component type through the engine's type lookup and registers two
 * enumerations as lists of names and numbers.
 */
#include "game/ui/missionend/RegisterMissionEndTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/services/AdIds.h"
#include "game/ui/missionend/LevelCompleteUI.h"
#include "game/ui/missionend/LevelFailedUI.h"
#include "game/ui/missionend/MissionCompleteUI.h"
#include "game/ui/missionend/MissionEndPreview.h"
#include "game/ui/missionend/MissionReportUI.h"
#include "game/ui/missionend/RewardCard.h"
#include "game/ui/missionend/RewardUI.h"
#include "game/ui/missionend/RouletteUI.h"
#include "game/ui/missionend/VictoryPrompt.h"

#include <string>
#include <utility>
#include <vector>

namespace Dorvane {

void RegisterMissionEndTypes() {
    std::vector<std::pair<std::string, int>> placements;
    // Pairs each placement's name with its own index, so the table relies on the AdIds values
    // running from 0 to kAdIdsCount - 1 without gaps.
    for (int i = 0; i < Ads::kAdIdsCount; ++i) placements.emplace_back(std::string(Ads::AdIdName(static_cast<Ads::AdIds>(i))), i);
    engine::RegisterEnum<Ads::AdIds>(std::move(placements));
    engine::TypeOf<VictoryPrompt>();
    engine::TypeOf<UI::MissionCompleteUI>();
    engine::TypeOf<UI::LevelCompleteUI>();
    engine::TypeOf<UI::NextButton>();
    engine::TypeOf<UI::ObjectiveReportUI>();
    engine::TypeOf<UI::MissionReportUI>();
    engine::TypeOf<UI::RouletteUI>();
    engine::TypeOf<UI::RewardCard>();
    engine::TypeOf<UI::RewardBoxParticleHandler>();
    engine::TypeOf<UI::RewardUI>();
    engine::TypeOf<UI::LevelFailedUI>();
    // The names and numbers are spelled out by hand here, so a change to the Screen enumeration
    // needs the same change in this list.
    engine::RegisterEnum<UI::MissionEndPreview::Screen>({{"MissionComplete", 0}, {"Chest", 1}});
    engine::TypeOf<UI::MissionEndPreview>();
}

}  // namespace Dorvane
