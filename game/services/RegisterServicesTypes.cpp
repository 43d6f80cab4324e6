/*
 * Makes the service components and their enums known to the field registry in one pass at
 * start-up. Components are registered through TypeOf, whose result is not needed here, and enums
 * through explicit lists of names and numbers. A new service component or enum that needs
 * registering has to be added to this function.
 */
#include "game/services/RegisterServicesTypes.h"

#include "game/services/AdManager.h"
#include "game/services/ContentDownloadManager.h"
#include "game/services/FPSCounterDisplay.h"
#include "game/services/QualityEnforcer.h"
#include "game/services/HighResMaterialSwapperSimple.h"
#include "game/services/AndroidNotificationController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/services/NetworkReachability.h"
#include "game/services/SettingsUI.h"

namespace Dorvane {

void RegisterServicesTypes() {
    using Analytics::AnalyticsController;
    engine::TypeOf<AnalyticsController>();
    // The numbers are written out by hand and have to follow the enum's own values.
    engine::RegisterEnum<AnalyticsController::FailedType>(
        {{"PlayerDied", 0}, {"HostageByPlayer", 1}, {"HostageByEnemy", 2}, {"HostageByExplosive", 3}});
    engine::RegisterEnum<AnalyticsController::WeaponBuyType>({{"Currency", 0}, {"Ad", 1}});
    std::vector<std::pair<std::string, int>> buttons;
    // The names come from TrackedButtonName, so they are not repeated here. The loop counts from 0
    // up to and including ScopeToggle, which must therefore stay the last value, with no gaps
    // before it; a button placed after it would be left out.
    for (int i = 0; i <= static_cast<int>(AnalyticsController::TrackedButtons::ScopeToggle); ++i)
        buttons.emplace_back(AnalyticsController::TrackedButtonName(static_cast<AnalyticsController::TrackedButtons>(i)), i);
    engine::RegisterEnum<AnalyticsController::TrackedButtons>(std::move(buttons));

    engine::RegisterEnum<Ads::AdCategory>({{"None", 0}, {"InterstitialAd", 1}, {"RewardAd", 2}, {"BannerAd", 3}});
    engine::TypeOf<Ads::AdManager>();
    engine::TypeOf<Ads::ButtonPlus>();
    engine::TypeOf<AudioManager>();
    engine::TypeOf<UI::SettingsUI>();
    engine::TypeOf<AndroidNotificationController>();
    engine::TypeOf<Utilities::NetworkReachability>();
    // These pairs repeat the values in DownloadJobs.h and must change together with them.
    engine::RegisterEnum<Controllers::DownloadJobStatus>({{"None", 0}, {"Downloading", 1}, {"Downloaded", 2}, {"Failed", 3}});
    engine::TypeOf<Controllers::AddressableDownloadJobKey>();
    engine::TypeOf<Controllers::AddressableDownloadJob>();
    engine::TypeOf<Controllers::ContentDownloadManager>();
    engine::TypeOf<Controllers::HighResMaterialSwapperSimple>();
    engine::TypeOf<Utilities::FPSCounterDisplay>();
    engine::TypeOf<Utilities::QualityEnforcer>();
}

}  // namespace Dorvane
