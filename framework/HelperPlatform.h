#pragma once
// Helper: platform and display tests. The game is built as the Android phone game, so the platform answers
// are fixed; the display tests read the screen that the input system reports (its size in pixels and dots
// per inch, with the input system's fallback density).
namespace KorvaKit::Utilities::Helper {

constexpr bool IsAndroid() { return true; }
constexpr bool IsTouchDevice() { return true; }
constexpr bool IsMobilePlatform() { return true; }
constexpr bool IsIOS() { return false; }
constexpr bool IsStandAlone() { return false; }
constexpr bool IsStandAloneOSX() { return false; }
constexpr bool IsStandAloneWIN() { return false; }
constexpr bool IsStandAloneLinux() { return false; }

// Inside the authoring tools or on an iPhone, with a screen exactly 1125 pixels wide; never on this build.
bool IsIphoneX();
// Width / height below 0.56 (or IsIphoneX).
bool IsNarrowDisplay();
// Height in inches below 4.3.
bool IsShortDisplay();
// Width in inches above 5.0 (never inside the authoring tools).
bool IsBigTablet();

// The API level from the device's operating-system description ("... API-30"); throws std::runtime_error
// when the device does not report one (not an Android device).
int GetAndroidSDKLevel();

}  // namespace KorvaKit::Utilities::Helper
