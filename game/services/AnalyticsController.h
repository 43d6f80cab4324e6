#pragma once
// The one place that knows analytics event names. Everything else reports through these operations.
// Design and resource events go through the framework hub (KorvaAnalytics); progress, menus, resource
// flows and a few others go to the publisher's SDK as well. The controller also remembers which level and
// room were last being played ("analytics_last_level", "analytics_last_room"), so a mission left by
// closing the game is reported when the same level starts again.
//
// L and R below are the level flow's current level number and room count at the moment of the call.
#include "engine/core/Component.h"
#include "engine/device/PublisherAnalyticsSink.h"
#include "engine/events/Event.h"
#include "game/progression/IProgressionAnalytics.h"
#include "game/progression/WeaponTypes.h"
#include "game/services/IAnalyticsLevelSource.h"

#include <string>

namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data

namespace Dorvane::Analytics {

class AnalyticsController : public engine::Component {
    DORVANE_OBJECT(AnalyticsController, engine::Component)

public:
    enum class FailedType { PlayerDied = 0, HostageByPlayer = 1, HostageByEnemy = 2, HostageByExplosive = 3 };
    enum class WeaponBuyType { Currency = 0, Ad = 1 };
    enum class TrackedButtons {
        RifleShopButton = 0,
        SniperShopButton = 1,
        PistolShopButton = 2,
        RifleShopTab = 3,
        PistolShopTab = 4,
        SniperShopTab = 5,
        UpgradePistol = 6,
        UpgradeRifle = 7,
        UpgradeSniper = 8,
        ScopeToggle = 9,
    };

    static constexpr const char* LAST_PLAYED_LEVEL_NUMBER = "analytics_last_level";
    static constexpr const char* LAST_PLAYED_ROOM_NUMBER = "analytics_last_room";

    static AnalyticsController* Instance;
    // The gameplay-started report is still due in this process.
    static bool FirstTimePlaying;
    // Set by tools that run the game as the editor would: the log adapter, no publisher start-up step.
    static bool RunsInEditor;

    // The level flow registers itself here; without it L and R read 0.
    static void SetLevelSource(IAnalyticsLevelSource* source);
    static void RemoveLevelSource(const IAnalyticsLevelSource* source);
    static const IAnalyticsLevelSource* LevelSource();

    static std::string FailedTypeName(FailedType type);
    static std::string TrackedButtonName(TrackedButtons button);

    // ---- tutorial ----
    void TutorialStarted();
    void TutorialRoomStarted();
    void TutorialCompleted(int playtime);
    void TutorialStepStarted(int count);
    void TutorialStepCompleted(int count);
    void TrackWeaponTutorial(int step);

    // ---- levels and rooms ----
    void LevelStarted(Data::WeaponClass currentWeaponClass);
    void TrackQuitRestartedLevel();
    void SaveLastPlayedLevelNumber(int levelNumber);
    void LevelCompleted(int levelPlayTime, Data::WeaponClass weaponClass);
    void LevelFailed(int levelPlayTime, Data::WeaponClass weaponClass);
    void LevelSkipped(Data::WeaponClass weaponClass);
    void LevelRevived();
    void RoomFailed(int playTime, FailedType failedType);
    void RoomStarted();
    void SaveLastPlayedRoomNumber(int roomNumber);
    void RoomCompleted(int completionDuration);
    void ReplayingUnfinishedLevel();
    void ReplayingForObjective();
    void ClickedStartMission(int levelNumber);
    void TrackHeadshotCompleted(int levelNumber, int headshotCount);

    // ---- menus, buttons, purchases ----
    void MainMenuLoaded();
    void TrackButtonClick(TrackedButtons button);
    void TrackButtonClick(const std::string& button);
    void UpgradeWeapon(const std::string& weaponName, const std::string& weaponType, int level);
    void WeaponBought(const std::string& weaponName, WeaponBuyType buyType);
    void TrackAudioState(bool flag);
    void NetworkReachabilityChanged(bool reachable);
    void WeaponSwitch(Data::WeaponClass weaponClass);
    void RewardAdSuggested(const std::string& placementId);
    void TrackReward(const std::string& rewardId);
    void TrackContract(const std::string& contractId, bool success);
    void TrackPlayerUpgrade(int upgradeLevel);
    void MenuOpened(const std::string& menuName);
    void MenuClosed(const std::string& menuName);
    void TrackAddressableBundleDownload(const std::string& jobKeyName, const std::string& status);
    void TrackHealthPackUse();
    void TrackHealthPackPurchase();
    void TrackLevelFPS(int levelNumber, const std::string& platform, float fps);

    // ---- static reports ----
    static void TrackWeaponAttachmentEquip(const Data::WeaponData& weaponData, const Data::AttachmentData& attachment);
    static void TrackDamageTaken(int levelNum, const std::string& eventParam, float value);

    // ---- wallets ----
    void ResourceFlow(engine::device::PublisherFlowType flowType, const std::string& currencyType, int flowAmount,
                      int finalAmount, engine::device::PublisherFlowReason reason, const std::string& place);

    int LastPlayedLevelNumber() const { return _lastPlayedLevelNumber; }
    int LastPlayedRoomNumber() const { return _lastPlayedRoomNumber; }

    void Awake() override;
    void OnDestroy() override;

private:
    // How weapons and wallets reach the controller (registered with ProgressionLinks while it lives).
    class ProgressionReports final : public IProgressionAnalytics {
    public:
        explicit ProgressionReports(AnalyticsController& controller) : owner(controller) {}
        void ResourceFlow(engine::device::PublisherFlowType flowType, const std::string& currencyType, int flowAmount,
                          int finalAmount, engine::device::PublisherFlowReason reason, const std::string& place) override {
            owner.ResourceFlow(flowType, currencyType, flowAmount, finalAmount, reason, place);
        }
        void TrackWeaponAttachmentEquip(const Data::WeaponData& weapon, const Data::AttachmentData& attachment) override {
            AnalyticsController::TrackWeaponAttachmentEquip(weapon, attachment);
        }

    private:
        AnalyticsController& owner;
    };

    void SdkReady();

    ProgressionReports progressionReports{*this};

    int _lastPlayedLevelNumber = -1;
    int _lastPlayedRoomNumber = -1;
    engine::Subscription sdkReady;
};

}  // namespace Dorvane::Analytics
