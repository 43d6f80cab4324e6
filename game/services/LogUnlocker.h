#pragma once
// The log switch: at start-up the log keeps only warnings and errors unless "show_log" is stored (any value
// but 0); ShowLog stores it and lets everything through from then on.
namespace Dorvane::Utilities {

class LogUnlocker {
public:
    LogUnlocker() = delete;

    static constexpr const char* kShowLogKey = "show_log";

    static void ShowLog();
    // The game controller calls this at start-up. It only ever narrows the log (a quieter filter set on
    // the command line stays).
    static void HideLogIfApplicable();
};

}  // namespace Dorvane::Utilities
