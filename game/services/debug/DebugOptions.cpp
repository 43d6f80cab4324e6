/*
 * Implements the debug console's page as static operations on the level, currency, ad, player and
 * display systems, with Install binding them to named rows. Operations on a manager look it up
 * when pressed, so such a button does nothing while its manager is absent. Jumps by level number
 * go through PlayLevel, which clamps the number, stops the tweens and starts the level. Four
 * static fields carry the page's own state between presses.
 */
#include "game/services/debug/DebugOptions.h"

#include "engine/base/StaticReset.h"
#include "game/services/debug/DevelopmentBuild.h"

#if DORVANE_DEVELOPMENT_BUILD
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/DebugConsole.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/player/Player.h"
#include "game/player/SelectionOutline.h"
#include "game/player/kit/Character.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/AdManager.h"
#include "game/services/ContentDownloadManager.h"
#include "game/services/FPSCounterDisplay.h"
#include "game/services/LogUnlocker.h"
#include "game/services/QualityEnforcer.h"
#include "game/ui/AlertWindow.h"

#include <algorithm>
#include <cmath>
#endif

namespace Dorvane::Debugging {

// The number typed into the console, not the level being played. It starts at 0, which
// PlayableLevel raises to 1.
int DebugOptions::CurrentLevelNumber = 0;
// The active state the next ToggleEnemy press will give the enemies: false means that press hides
// them.
bool DebugOptions::_EnemyToggle = false;
bool DebugOptions::_LowFPSOn = false;
bool DebugOptions::_HideShadow = false;

namespace {
// Repeats the initial values above; a new static field needs a line in both places.
const engine::StaticResetRegistration kReset{"Dorvane::DebugOptions", [] {
    DebugOptions::CurrentLevelNumber = 0;
    DebugOptions::_EnemyToggle = false;
    DebugOptions::_LowFPSOn = false;
    DebugOptions::_HideShadow = false;
}};
}  // namespace

#if !DORVANE_DEVELOPMENT_BUILD

// The only operation defined in .cpp code for release; calling one of the others there would fail
// to link.
bool DebugOptions::Install(engine::device::DebugConsole&) { return false; }

#else

namespace {

// Every jump stops the running tweens first, without completing them.
void StopTweens() { engine::Tweens::KillAll(false); }

// Checks come first, so a jump with no levels leaves the tweens running. Once they pass, the
// tweens are gone even if the manager then refuses the level.
void PlayLevel(int level) {
    LevelManager* levels = LevelManager::Instance;
    const int playable = DebugOptions::PlayableLevel(level);
    if (!levels || playable == 0) return;
    StopTweens();
    if (!levels->PlayLevel(playable)) engine::log::Warning("debug: level {} could not be started now", playable);
}

// Prefers the character of the current player and searches the world only when there is no player
// or it has no kit character. The result may be null.
Tessaly::Brackwell::Character* KitCharacter() {
    if (Characters::Player* player = Characters::Player::Instance())
        if (Tessaly::Brackwell::Character* character = player->AssetCharacter()) return character;
    return engine::World::Current().FindObjectOfType<Tessaly::Brackwell::Character>();
}

// Accepts a null wallet, so callers can pass a manager's currency unchecked. kPlace marks the
// money as coming from the debug page.
void AddCurrency(Currencies::Currency* wallet, int amount) {
    if (wallet) wallet->AddToAccount(amount, Currencies::Currency::FlowType::Other, DebugOptions::kPlace, true);
}

}  // namespace

int DebugOptions::PlayableLevel(int level) {
    const LevelManager* levels = LevelManager::Instance;
    const int count = levels ? levels->LevelCount() : 0;
    // The count is tested first because std::clamp needs a lower bound no greater than the upper
    // one. With 40 levels, 0 gives 1 and 55 gives 40; with none the result is 0, which PlayLevel
    // takes as nothing to play.
    return count <= 0 ? 0 : std::clamp(level, 1, count);
}

// This also removes the console's own unlock flag. IsUnlocked keeps its value until a
// DebugConsoleUnlocker awakes again and reads the default 0.
void DebugOptions::ClearPreferences() { engine::PlayerPrefs::DeleteAll(); }

void DebugOptions::ClearDownloadedCache() {
    if (auto* downloads = Controllers::ContentDownloadManager::Instance) downloads->ClearDownloadedCache();
}

// Goes to the manager's own replay instead of PlayLevel, so no level number is clamped here.
void DebugOptions::RestartCurrentLevel() {
    if (LevelManager* levels = LevelManager::Instance) {
        StopTweens();
        levels->ReplayCurrentLevel();
    }
}

// On level 1 this asks for 0, which is clamped back to 1, so the first level starts again.
void DebugOptions::LoadPrevLevel() {
    if (const LevelManager* levels = LevelManager::Instance) PlayLevel(levels->CurrentLevelNumber() - 1);
}

// On the last of 40 levels this asks for 41, which becomes 40, so the last level starts again.
void DebugOptions::LoadNextLevel() {
    if (const LevelManager* levels = LevelManager::Instance) PlayLevel(levels->CurrentLevelNumber() + 1);
}

void DebugOptions::CompleteLevel() {
    if (LevelController* controller = LevelController::Instance()) {
        StopTweens();
        controller->MissionComplete();
    }
}

// An untouched field holds 0 and therefore plays level 1.
void DebugOptions::LoadLevel() { PlayLevel(CurrentLevelNumber); }

void DebugOptions::AddCashCurrency() {
    if (const auto* manager = Currencies::CurrencyManager::Instance) AddCurrency(manager->CashCurrency(), 1000);
}

void DebugOptions::AddStarCurrency() {
    if (const auto* manager = Currencies::CurrencyManager::Instance) AddCurrency(manager->StarCurrency(), 100);
}

void DebugOptions::PreviousWeapon() {
    if (Tessaly::Brackwell::Character* character = KitCharacter()) character->OnTryInventoryNext(-1);
}

void DebugOptions::NextWeapon() {
    if (Tessaly::Brackwell::Character* character = KitCharacter()) character->OnTryInventoryNext(1);
}

// The two callbacks show different messages, so a tester can tell a shown advertisement from a
// failed one. The id none marks a request tied to no game placement.
void DebugOptions::ShowRewarded() {
    if (Ads::AdManager* ads = Ads::AdManager::Instance)
        ads->ShowRewardAd(
            Ads::AdIds::none, [] { UI::AlertWindow::ShowMsg("Rewarded Ads Shown", ""); },
            [] { UI::AlertWindow::ShowMsg("Rewarded Ads Failed", ""); });
}

void DebugOptions::ShowINT() {
    if (Ads::AdManager* ads = Ads::AdManager::Instance)
        ads->ShowInterstitialAd(Ads::AdIds::none, [] { UI::AlertWindow::ShowMsg("Interstitial ad ended", ""); });
}

void DebugOptions::ShowBanner() {
    if (Ads::AdManager* ads = Ads::AdManager::Instance) ads->ShowBannerAd("none");
}

void DebugOptions::ToggleEnemy() {
    // Every enemy in the room gets the same state, whatever it had before, so showing them also
    // activates enemies that were inactive for another reason.
    if (const Environment::Room* room = Environment::Room::CurrentRoom())
        for (MissionCharacter* enemy : room->GetAllEnemies())
            if (enemy) enemy->GetObject().SetActive(_EnemyToggle);
    // Flips even when there is no current room, so the next press then activates the enemies
    // instead of hiding them.
    _EnemyToggle = !_EnemyToggle;
}

void DebugOptions::ToggleHullOutline() { SelectionOutline::EnableHullOutline = !SelectionOutline::EnableHullOutline; }

// The flag only feeds the console's toggle readout; the frame rate itself is set on the world's
// time. Switching off asks for 60, whatever target was set before.
void DebugOptions::SetLowFPS(bool on) {
    _LowFPSOn = on;
    engine::World::Current().GetTime().SetTargetFrameRate(on ? 15 : 60);
}

// Records the state for the toggle readout, then leaves the lights to QualityEnforcer.
void DebugOptions::SetHideShadow(bool hide) {
    _HideShadow = hide;
    Utilities::QualityEnforcer::HideShadow(hide);
}

void DebugOptions::EnableLog() { Utilities::LogUnlocker::ShowLog(); }

// Looks the job up by label on each call, so the text follows its current state and a missing
// manager or job gives "no job". A downloading job at progress 0.426 gives 42.6, rounded to "43",
// with no percent sign.
std::string DebugOptions::DownloadLine(const std::string& label) {
    const auto* manager = Controllers::ContentDownloadManager::Instance;
    const Controllers::AddressableDownloadJob* job = manager ? manager->GetJobOfLabel(label) : nullptr;
    if (!job) return "no job";
    if (job->Status() == Controllers::DownloadJobStatus::Downloading)
        return std::to_string(static_cast<int>(std::lround(job->Progress() * 100.0f)));
    return Controllers::DownloadJobStatusName(job->Status());
}

// Adds rows without checking for existing ones, so it must run once per console;
// DebugConsoleUnlocker::Unlock sees to that.
bool DebugOptions::Install(engine::device::DebugConsole& console) {
    console.AddAction("Data", "ClearPreferences", ClearPreferences);
    console.AddAction("Data", "ClearDownloadedCache", ClearDownloadedCache);

    console.AddAction("Levels", "RestartCurrentLevel", RestartCurrentLevel);
    console.AddAction("Levels", "LoadPrevLevel", LoadPrevLevel);
    console.AddAction("Levels", "LoadNextLevel", LoadNextLevel);
    console.AddAction("Levels", "CompleteLevel", CompleteLevel);
    console.AddInt("Levels", "LevelNumber", LevelNumber, SetLevelNumber);
    console.AddAction("Levels", "LoadLevel", LoadLevel);

    console.AddAction("Currency", "AddCashCurrency", AddCashCurrency);
    console.AddAction("Currency", "AddStarCurrency", AddStarCurrency);

    console.AddAction("Weapons", "PreviousWeapon", PreviousWeapon);
    console.AddAction("Weapons", "NextWeapon", NextWeapon);

    console.AddAction("Ads", "IsRewardedAdsLoaded", [] {});
    console.AddAction("Ads", "ShowRewarded", ShowRewarded);
    console.AddAction("Ads", "ShowINT", ShowINT);
    console.AddAction("Ads", "ShowBanner", ShowBanner);
    // The simulated mediation has no debugger of its own.
    console.AddAction("Ads", "MediationDebugger", [] { engine::log::Info("debug: the ad mediation has no debugger on this device"); });
    // Both lambdas test the manager: without one the toggle reads off and a change is dropped.
    console.AddToggle(
        "Ads", "ToggleAdConfirmWindow", [] { return Ads::AdManager::Instance && Ads::AdManager::Instance->ShowConfirmWindow; },
        [](bool on) {
            if (Ads::AdManager::Instance) Ads::AdManager::Instance->ShowConfirmWindow = on;
        });

    console.AddToggle("Display", "ShowFPS", Utilities::FPSCounterDisplay::IsActive, Utilities::FPSCounterDisplay::SetIsActive);
    console.AddAction("Display", "ToggleEnemy", ToggleEnemy);
    console.AddAction("Display", "ToggleHullOutline", ToggleHullOutline);
    console.AddToggle("Display", "ToggleLowFPS", [] { return _LowFPSOn; }, SetLowFPS);
    console.AddToggle("Display", "HideShadow", [] { return _HideShadow; }, SetHideShadow);

    console.AddAction("Log", "EnableLog", EnableLog);

    // Download rows cover only the jobs present at this moment; entries without a job or a key are
    // skipped, and jobs added later get no row.
    if (const auto* manager = Controllers::ContentDownloadManager::Instance)
        for (const Controllers::AddressableDownloadJobData& entry : manager->m_DownloadJobsData)
            if (const Controllers::AddressableDownloadJob* job = entry.DownloadJob.Get(); job && job->Key()) {
                // The label is copied into the lambda, which outlives this loop and must not
                // depend on the job still existing.
                const std::string label = job->Key()->Key;
                console.AddSystemInfo("Addressable", job->Key()->Name(), [label] { return DownloadLine(label); });
            }
    return true;
}

#endif

}  // namespace Dorvane::Debugging
