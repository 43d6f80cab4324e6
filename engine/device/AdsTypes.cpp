/*
 * Gives the ad enums fixed names for logs and messages. The views point at string literals, so
 * they stay valid for the whole run, and a value outside the enumerators gives "unknown".
 */
#include "engine/device/AdsTypes.h"

namespace engine::device {

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "unknown";
}

std::string_view ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NotInitialized: return "not initialised";
        case AdErrorCode::NoFill: return "no fill";
        case AdErrorCode::NotReady: return "not ready";
        case AdErrorCode::AlreadyShowing: return "already showing";
        case AdErrorCode::ShowFailed: return "show failed";
        case AdErrorCode::InvalidRequest: return "invalid request";
    }
    return "unknown";
}

// These spellings match the keys of the `outcomes` object in the settings file, so a change here
// would make the two differ.
std::string_view ToString(AdViewerOutcome outcome) {
    switch (outcome) {
        case AdViewerOutcome::Completed: return "completed";
        case AdViewerOutcome::Skipped: return "skipped";
        case AdViewerOutcome::FailedToShow: return "failedToShow";
        case AdViewerOutcome::NeverAnswers: return "neverAnswers";
    }
    return "unknown";
}

}  // namespace engine::device
