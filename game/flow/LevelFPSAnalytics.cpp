/*
 * Measures the frame rate while a mission runs and sends one figure to analytics when the mission
 * is completed. Start builds the counter, subscribes to the level controller and notes the level
 * number; Update feeds the counter each frame; the completion handler reads all three.
 */
#include "game/flow/LevelFPSAnalytics.h"

#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/services/AnalyticsController.h"

#include <algorithm>

namespace Dorvane::Analytics {

void LevelFPSAnalytics::Reflect(engine::TypeBuilder<LevelFPSAnalytics>& t) { t.Field("frameRange", &LevelFPSAnalytics::frameRange); }

void LevelFPSAnalytics::Start() {
    // At least one frame is averaged, even if frameRange was set to 0 or below.
    _fpsCounter.emplace(std::max(1, frameRange));
    if (LevelController* controller = LevelController::Instance()) Listen(controller->OnMissionCompleted, [this] { OnMissionCompleted(); });
    // Read now because LevelManager::LevelCompleted moves its number on to the next level, so a
    // later read could name the wrong mission.
    _levelNumber = LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 0;
}

void LevelFPSAnalytics::Update() {
    if (_fpsCounter) _fpsCounter->Tick(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
}

std::string LevelFPSAnalytics::PlatformText(const std::string& operatingSystem) {
    // Without " /" find gives npos and substr keeps the whole text.
    std::string text = operatingSystem.substr(0, operatingSystem.find(" /"));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // Runs after the trimming, otherwise blanks at the ends would turn into underscores and stay.
    std::replace_if(text.begin(), text.end(), blank, '_');
    return text.substr(0, 20);
}

void LevelFPSAnalytics::OnMissionCompleted() {
    if (!AnalyticsController::Instance || !_fpsCounter) return;
    const engine::device::Services* services = engine::device::Current();
    const std::string os = services && services->deviceInfo ? services->deviceInfo->OperatingSystem() : std::string("unknown");
    AnalyticsController::Instance->TrackLevelFPS(_levelNumber, PlatformText(os), _fpsCounter->GetFPS());
}

}  // namespace Dorvane::Analytics
