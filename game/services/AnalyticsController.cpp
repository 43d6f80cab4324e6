/*
 * Builds event names from game calls and sends them to the framework hub, and for some calls also
 * to the publisher's sink when the device services provide one. Level and room numbers are read
 * from a registered level source at the moment of the call. Awake restores the last played level
 * and room, installs the hub's adapter and arranges the start-up reports, so it has to run before
 * the other reports can reach that adapter. The remembered level is set when a level starts and
 * cleared to -1 when it ends, which is how LevelStarted recognises a mission that was abandoned.
 */
#include "game/services/AnalyticsController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/AnalyticsServiceAdapter.h"
#include "framework/DebugAnalyticsAdapter.h"
#include "framework/KorvaAnalytics.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"

#include <array>
#include <memory>

namespace Dorvane::Analytics {

using KorvaKit::Analytics::KorvaAnalytics;

AnalyticsController* AnalyticsController::Instance = nullptr;
bool AnalyticsController::FirstTimePlaying = true;
bool AnalyticsController::RunsInEditor = false;

namespace {

// Unscaled time at which the player last asked to start a mission.
double g_levelStartedLoadingAt = 0.0;
// Not owned. Whoever registers must call RemoveLevelSource before it dies, since nearly every
// event name reads through this pointer.
IAnalyticsLevelSource* g_levelSource = nullptr;

// Returns the statics to their starting values. RunsInEditor is not among them and keeps what a
// tool has set.
const engine::StaticResetRegistration kReset{"Dorvane.AnalyticsController", [] {
                                                 AnalyticsController::Instance = nullptr;
                                                 AnalyticsController::FirstTimePlaying = true;
                                                 g_levelStartedLoadingAt = 0.0;
                                                 g_levelSource = nullptr;
                                             }};

int L() { return g_levelSource ? g_levelSource->CurrentLevelNumber() : 0; }
int R() { return g_levelSource ? g_levelSource->CurrentRoomNumber() : 0; }
// Without a level source the events are still sent, with names that carry Level_0 and Room_0.
std::string Ls() { return std::to_string(L()); }
std::string Rs() { return std::to_string(R()); }
std::string Class(Data::WeaponClass weaponClass) { return Data::WeaponClassName(weaponClass); }

// Looked up on each call instead of being kept, so a change of device services takes effect at
// once. Null when there are no services or they have no sink; callers must check.
engine::device::PublisherAnalyticsSink* Sdk() {
    engine::device::Services* services = engine::device::Current();
    return services ? services->publisherAnalytics.get() : nullptr;
}

double UnscaledNow() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetTime().UnscaledTime() : 0.0;
}

void Design(const std::string& text) { KorvaAnalytics::TrackDesignEvents(text); }
void Design(const std::string& text, double value) { KorvaAnalytics::TrackDesignEvents(text, static_cast<float>(value)); }

}  // namespace

void AnalyticsController::SetLevelSource(IAnalyticsLevelSource* source) { g_levelSource = source; }

const IAnalyticsLevelSource* AnalyticsController::LevelSource() { return g_levelSource; }

void AnalyticsController::RemoveLevelSource(const IAnalyticsLevelSource* source) {
    // Compares first, so a level flow that goes away late does not unregister the one that has
    // already replaced it.
    if (g_levelSource == source) g_levelSource = nullptr;
}

std::string AnalyticsController::FailedTypeName(FailedType type) {
    // Indexed by the enum value, so the order must follow FailedType. A value past the end is
    // written as its number, 7 as "7"; a negative one becomes a huge index and takes the same
    // path.
    static constexpr std::array kNames{"PlayerDied", "HostageByPlayer", "HostageByEnemy", "HostageByExplosive"};
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(type));
}

std::string AnalyticsController::TrackedButtonName(TrackedButtons button) {
    // The order must follow TrackedButtons, which is uneven: the shop buttons run Rifle, Sniper,
    // Pistol, but the shop tabs run Rifle, Pistol, Sniper.
    static constexpr std::array kNames{"RifleShopButton", "SniperShopButton", "PistolShopButton", "RifleShopTab",
                                       "PistolShopTab",   "SniperShopTab",    "UpgradePistol",    "UpgradeRifle",
                                       "UpgradeSniper",   "ScopeToggle"};
    const auto index = static_cast<std::size_t>(button);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(button));
}

// ---- life ----

void AnalyticsController::Awake() {
    Instance = this;
    // -1 means no level is waiting to be finished. It is also the default, so a first launch does
    // not report a quit.
    _lastPlayedLevelNumber = engine::PlayerPrefs::GetInt(LAST_PLAYED_LEVEL_NUMBER, -1);
    _lastPlayedRoomNumber = engine::PlayerPrefs::GetInt(LAST_PLAYED_ROOM_NUMBER, -1);
    ProgressionLinks::SetAnalytics(&progressionReports);
    // The hub's adapters are static state that outlives a controller. Without clearing them, a
    // second Awake would add another adapter and events would be sent twice.
    KorvaAnalytics::ClearAllAdapters();
    // Returning here also skips the wait for the publisher's sink, so SdkReady does not run and
    // GamePlayStarted is not sent in this mode.
    if (RunsInEditor) {
        KorvaAnalytics::AddAdapter(std::make_shared<KorvaKit::Analytics::Adapter::DebugAnalyticsAdapter>());
        return;
    }
    KorvaAnalytics::AddAdapter(std::make_shared<KorvaKit::Analytics::Adapter::AnalyticsServiceAdapter>());
    engine::device::PublisherAnalyticsSink* sdk = Sdk();
    if (!sdk) return;
    // The sink may have finished its start-up before this controller existed, and then the event
    // would not come again; so the ready state is checked first and the subscription is only for
    // the other case.
    if (sdk->Initialized()) SdkReady();
    else sdkReady = sdk->OnInitialized.Subscribe([this] { SdkReady(); });
}

void AnalyticsController::OnDestroy() {
    // The subscription's callback captures this, so it must end before the controller does.
    sdkReady.Reset();
    ProgressionLinks::Remove(&progressionReports);
    // A newer controller may already have taken Instance in its own Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void AnalyticsController::SdkReady() {
    engine::device::PublisherAnalyticsSink* sdk = Sdk();
    if (!sdk) return;
    sdk->TrackDesignEvent("Quenmark_Initialized", GetWorld().GetTime().RealtimeSinceStartup());
    sdk->SetPushNotificationsEnabled(true);
    // The flag is static, so a controller created later in the same process repeats the two calls
    // above but not the gameplay-started reports.
    if (FirstTimePlaying) {
        sdk->GameplayStarted();
        Design("GamePlayStarted");
        FirstTimePlaying = false;
    }
}

// ---- tutorial ----

void AnalyticsController::TutorialStarted() {
    if (auto* sdk = Sdk()) sdk->TutorialStepStarted(1);
    Design("TutorialStarted");
}

void AnalyticsController::TutorialRoomStarted() { Design("TutorialRoomReached"); }

void AnalyticsController::TutorialCompleted(int playtime) { Design("TutorialCompleted", playtime); }

void AnalyticsController::TutorialStepStarted(int count) {
    Design("TutorialTarget:Target_" + std::to_string(count) + ":Started");
    if (auto* sdk = Sdk()) sdk->TutorialStepStarted(count);
}

void AnalyticsController::TutorialStepCompleted(int count) {
    Design("TutorialTarget:Target_" + std::to_string(count) + ":Completed");
    // The sink's completion call carries no step number; only the design event tells which target
    // was completed.
    if (auto* sdk = Sdk()) sdk->TutorialStepCompleted();
}

void AnalyticsController::TrackWeaponTutorial(int step) { Design("TutorialWeapon:Step_" + std::to_string(step)); }

// ---- levels and rooms ----

void AnalyticsController::LevelStarted(Data::WeaponClass currentWeaponClass) {
    const int level = L();
    if (auto* sdk = Sdk()) sdk->LevelStarted(level);
    // The value is the loading time in unscaled seconds since ClickedStartMission: a click at
    // 100.0 and a start at 103.5 send 3.5. With no click yet the base is 0.0, and the value is the
    // whole unscaled time.
    Design("LevelStarted:Level_" + Ls() + ":" + Class(currentWeaponClass), UnscaledNow() - g_levelStartedLoadingAt);
    if (g_levelSource) {
        Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
        for (Data::WeaponClass weaponClass : g_levelSource->CurrentLevelWeaponClasses()) {
            Data::WeaponData* weapon = inventory ? inventory->GetEquippedWeaponOfType(weaponClass) : nullptr;
            // A class with nothing equipped, or a missing inventory, sends no event. Otherwise the
            // name ends in weapon level and tier, so level 3 and tier 2 give ":3:2".
            if (!weapon) continue;
            Design("EquippedWeapon:Level_" + Ls() + ":" + weapon->UniqueName + ":" + std::to_string(weapon->CurrentLevel()) +
                   ":" + std::to_string(weapon->Tier()));
        }
    }
    // Must come before the save below, which overwrites the number being compared. Still finding
    // this level here means its last run started but was not completed, failed or skipped. If the
    // player quit level 7 in room 2, the next start of level 7 sends QuitRestarted:Level_7:Room_2.
    if (_lastPlayedLevelNumber == level) TrackQuitRestartedLevel();
    SaveLastPlayedLevelNumber(level);
}

void AnalyticsController::TrackQuitRestartedLevel() {
    // Uses the remembered numbers, not the live ones, because the room wanted is the one where the
    // earlier run stopped.
    Design("QuitRestarted:Level_" + std::to_string(_lastPlayedLevelNumber) + ":Room_" + std::to_string(_lastPlayedRoomNumber));
}

void AnalyticsController::SaveLastPlayedLevelNumber(int levelNumber) {
    // Field and preference change together: the field serves a restart within this process, the
    // preference one after the game was closed.
    _lastPlayedLevelNumber = levelNumber;
    engine::PlayerPrefs::SetInt(LAST_PLAYED_LEVEL_NUMBER, levelNumber);
}

void AnalyticsController::LevelCompleted(int levelPlayTime, Data::WeaponClass weaponClass) {
    const int level = L();
    if (auto* sdk = Sdk()) {
        sdk->LevelCompleted(level);
        if (level == 36) sdk->Checkpoint("UniqueLevelEnd");
    }
    Design("LevelCompleted:Level_" + Ls() + ":" + Class(weaponClass), levelPlayTime);
    // Closes the level, so playing it again later is not taken for a return after quitting. The
    // remembered room can stay, as it is read only when the level matches.
    SaveLastPlayedLevelNumber(-1);
}

void AnalyticsController::LevelFailed(int levelPlayTime, Data::WeaponClass weaponClass) {
    if (auto* sdk = Sdk()) sdk->LevelFailed(L());
    Design("LevelFailed:Level_" + Ls() + ":" + Class(weaponClass), levelPlayTime);
    // A failed level counts as ended too, so a retry is not reported as a quit and restart.
    SaveLastPlayedLevelNumber(-1);
}

void AnalyticsController::LevelSkipped(Data::WeaponClass weaponClass) {
    Design("LevelSkipped:Level_" + Ls() + ":Room_" + Rs());
    // A skip also counts as a completion with a play time of 0. It therefore sends both events,
    // reaches the publisher's sink as a completed level and clears the remembered level.
    LevelCompleted(0, weaponClass);
}

void AnalyticsController::LevelRevived() { Design("LevelRevived:Level_" + Ls() + ":Room_" + Rs()); }

void AnalyticsController::RoomFailed(int playTime, FailedType failedType) {
    Design("Failed:Level_" + Ls() + ":Room_" + Rs() + ":" + FailedTypeName(failedType), playTime);
}

void AnalyticsController::RoomStarted() {
    Design("Started:Level_" + Ls() + ":Room_" + Rs());
    // Saved on entry, not on completion, so the preference names the room the player was in if the
    // game closes there.
    SaveLastPlayedRoomNumber(R());
}

void AnalyticsController::SaveLastPlayedRoomNumber(int roomNumber) {
    _lastPlayedRoomNumber = roomNumber;
    engine::PlayerPrefs::SetInt(LAST_PLAYED_ROOM_NUMBER, roomNumber);
}

void AnalyticsController::RoomCompleted(int completionDuration) {
    Design("Completed:Level_" + Ls() + ":Room_" + Rs(), completionDuration);
}

void AnalyticsController::ReplayingUnfinishedLevel() {
    Design("UnfinishedRestarted:Level_" + Ls() + ":Room_" + Rs());
    // Cleared after the report so that the LevelStarted that follows does not add a QuitRestarted
    // event for the same return.
    SaveLastPlayedLevelNumber(-1);
}

void AnalyticsController::ReplayingForObjective() { Design("ObjectiveReplay:Level_" + Ls()); }

void AnalyticsController::ClickedStartMission(int levelNumber) {
    // The base for the loading time that LevelStarted sends. It is unscaled, so a paused or slowed
    // game clock does not shorten the measure.
    g_levelStartedLoadingAt = UnscaledNow();
    Design("StartMission:Level_" + std::to_string(levelNumber));
}

void AnalyticsController::TrackHeadshotCompleted(int levelNumber, int headshotCount) {
    Design("Headshot:Level_" + std::to_string(levelNumber), headshotCount);
}

// ---- menus, buttons, purchases ----

void AnalyticsController::MainMenuLoaded() {
    if (auto* sdk = Sdk()) sdk->MainMenuLoaded();
    Design("MainMenuLoaded");
}

void AnalyticsController::TrackButtonClick(TrackedButtons button) { TrackButtonClick(TrackedButtonName(button)); }

void AnalyticsController::TrackButtonClick(const std::string& button) { Design("btn_click:" + button + ":Level_" + Ls()); }

void AnalyticsController::UpgradeWeapon(const std::string& weaponName, const std::string&, int level) {
    // This is the total of completed levels, not the current level number, and it is 0 without a
    // level source. The weapon type argument is left unnamed because the event does not carry it.
    const int completed = g_levelSource ? g_levelSource->TotalLevelCompleted() : 0;
    Design("Weapon:Upgrade:" + weaponName + ":" + std::to_string(level) + ":" + std::to_string(completed));
}

void AnalyticsController::WeaponBought(const std::string& weaponName, WeaponBuyType buyType) {
    const int completed = g_levelSource ? g_levelSource->TotalLevelCompleted() : 0;
    Design("Weapon:Purchase:" + weaponName + ":" + (buyType == WeaponBuyType::Ad ? "Ad" : "Currency") + ":" +
           std::to_string(completed));
}

void AnalyticsController::TrackAudioState(bool flag) { Design(std::string("Audio:") + (flag ? "Unmute" : "Mute")); }

void AnalyticsController::NetworkReachabilityChanged(bool reachable) {
    Design(std::string("NetworkReachability: ") + (reachable ? "Reachable" : "Unreachable"));
}

void AnalyticsController::WeaponSwitch(Data::WeaponClass weaponClass) {
    Design("WeaponSwitch:" + Class(weaponClass) + ":Level_" + Ls() + ":Room_" + Rs());
}

void AnalyticsController::RewardAdSuggested(const std::string& placementId) {
    if (auto* sdk = Sdk()) sdk->RewardedAdSuggested(placementId, engine::device::PublisherPlacementType::Default);
    Design("ad_suggested:" + placementId);
}

void AnalyticsController::TrackReward(const std::string& rewardId) { Design("Reward:" + rewardId + ":Level_" + Ls()); }

void AnalyticsController::TrackContract(const std::string& contractId, bool success) {
    Design("Contract:" + contractId + ":" + (success ? "True" : "False"));
}

void AnalyticsController::TrackPlayerUpgrade(int upgradeLevel) {
    Design("Player:Upgrade:Tobrin:" + std::to_string(upgradeLevel) + ":" + Ls());
}

void AnalyticsController::MenuOpened(const std::string& menuName) {
    // Menus go to the publisher's sink alone; without one nothing is recorded, as there is no
    // design event here.
    if (auto* sdk = Sdk()) sdk->MenuOpened(menuName);
}

void AnalyticsController::MenuClosed(const std::string& menuName) {
    if (auto* sdk = Sdk()) sdk->MenuClosed(menuName);
}

void AnalyticsController::TrackAddressableBundleDownload(const std::string& jobKeyName, const std::string& status) {
    // The download job passes the name of its key asset here, not the content label, so renaming
    // that asset changes the event name.
    Design("Addressable:" + jobKeyName + ":" + status + ":Level_" + Ls());
}

void AnalyticsController::TrackHealthPackUse() { Design("HealthPack:Used:Level_" + Ls()); }

void AnalyticsController::TrackHealthPackPurchase() { Design("HealthPack:Purchase:Level_" + Ls()); }

void AnalyticsController::TrackLevelFPS(int levelNumber, const std::string& platform, float fps) {
    Design("LevelFPS:Level_" + std::to_string(levelNumber) + ":" + platform, fps);
}

// ---- static reports ----

void AnalyticsController::TrackWeaponAttachmentEquip(const Data::WeaponData& weaponData, const Data::AttachmentData& attachment) {
    // Static, so it works without a controller instance; the level number still comes from the
    // registered source.
    Design("Weapon:Attachment:" + weaponData.UniqueName + ":" + attachment.Name() + ":" + Ls());
}

void AnalyticsController::TrackDamageTaken(int levelNum, const std::string& eventParam, float value) {
    Design("DamageTaken:Level_" + std::to_string(levelNum) + ":" + eventParam, value);
}

// ---- wallets ----

void AnalyticsController::ResourceFlow(engine::device::PublisherFlowType flowType, const std::string& currencyType,
                                       int flowAmount, int finalAmount, engine::device::PublisherFlowReason reason,
                                       const std::string& place) {
    // The two receivers get different details: the publisher's sink gets the balance after the
    // change but no place, while the hub gets the place and the reason as text but no balance.
    if (auto* sdk = Sdk()) {
        engine::device::PublisherResourceFlow flow;
        flow.flowType = flowType;
        flow.currency = currencyType;
        flow.amount = static_cast<float>(flowAmount);
        flow.finalAmount = finalAmount;
        flow.reason = reason;
        sdk->ResourceFlow(flow);
    }
    const std::string reasonName = engine::device::ToString(reason);
    const float amount = static_cast<float>(flowAmount);
    // The flow type picks the hub call: Sink is reported as spending, Source as earning. A type
    // that is neither would reach only the publisher's sink. The amount is passed on with its sign
    // unchanged.
    if (flowType == engine::device::PublisherFlowType::Sink) KorvaAnalytics::TrackResourceSpending(currencyType, amount, reasonName, place);
    else if (flowType == engine::device::PublisherFlowType::Source) KorvaAnalytics::TrackResourceEarning(currencyType, amount, reasonName, place);
}

}  // namespace Dorvane::Analytics
