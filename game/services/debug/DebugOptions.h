#pragma once
// The game's page of the debug console: level jumps (kept within 1 .. the number of levels), completing the
// mission, money, weapon switches, test advertisements, the frame-rate readout, hiding the room's enemies,
// the hull outline, a low frame rate, shadows (switched back on, each light gets its authored mode), the
// advertisement confirm window and the full log, plus a system line per content download. Install does
// nothing in a release build.
#include <string>

namespace engine::device {
class DebugConsole;
}

namespace Dorvane::Debugging {

class DebugOptions {
public:
    DebugOptions() = delete;

    static constexpr const char* kPlace = "Debug";

    // The level LoadLevel plays; LevelNumber stores values below 2 as 1.
    static int CurrentLevelNumber;
    static bool _EnemyToggle;
    static bool _LowFPSOn;
    static bool _HideShadow;

    // Adds every option (and the download lines) to the console; false in a release build.
    static bool Install(engine::device::DebugConsole& console);

    // ---- the operations, as the buttons run them ----
    static void ClearPreferences();
    static void ClearDownloadedCache();
    static void RestartCurrentLevel();
    static void LoadPrevLevel();
    static void LoadNextLevel();
    static void CompleteLevel();
    static int LevelNumber() { return CurrentLevelNumber; }
    static void SetLevelNumber(int value) { CurrentLevelNumber = value < 2 ? 1 : value; }
    static void LoadLevel();
    static void AddCashCurrency();
    static void AddStarCurrency();
    static void PreviousWeapon();
    static void NextWeapon();
    static void ShowRewarded();
    static void ShowINT();
    static void ShowBanner();
    static void ToggleEnemy();
    static void ToggleHullOutline();
    static void SetLowFPS(bool on);
    static void SetHideShadow(bool hide);
    static void EnableLog();

    // The level a jump may ask for: `level` kept within 1 .. the number of levels (0 without levels).
    static int PlayableLevel(int level);
    // "Downloading" jobs show their progress × 100, the others their status's name.
    static std::string DownloadLine(const std::string& label);
};

}  // namespace Dorvane::Debugging
