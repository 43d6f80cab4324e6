/*
 * Sets the log filter from a stored flag, which ShowLog writes so that later starts keep the full
 * log.
 */
#include "game/services/LogUnlocker.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Dorvane::Utilities {

void LogUnlocker::ShowLog() {
    engine::PlayerPrefs::SetInt(kShowLogKey, 1);
    engine::log::SetFilter(engine::LogLevel::Debug);
}

void LogUnlocker::HideLogIfApplicable() {
    if (engine::PlayerPrefs::GetInt(kShowLogKey, 0) != 0) return;
    // Debug is raised to Warning, while a filter above Warning is left alone.
    if (engine::log::Filter() < engine::LogLevel::Warning) engine::log::SetFilter(engine::LogLevel::Warning);
}

}  // namespace Dorvane::Utilities
