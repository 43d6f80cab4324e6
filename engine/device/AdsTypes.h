#pragma once
// Value types of the ads mediation stand-in: what a request is about and how it ended.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::device {

enum class AdFormat { Interstitial, Rewarded, Banner };

// 0 is never a valid request id.
using AdRequestId = std::uint64_t;

// The ad a callback is about.
struct AdInfo {
    AdRequestId requestId = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string placementId;
    std::string networkName;
};

enum class AdErrorCode {
    NotInitialized,   // the network was not (yet) initialised
    NoFill,           // no advertiser answered the load
    NotReady,         // a show with nothing loaded for that format
    AlreadyShowing,   // a full-screen ad is on screen already
    ShowFailed,       // the ad was loaded but could not be presented
    InvalidRequest,   // an argument the network refuses (empty placement, ...)
};

struct AdError {
    AdErrorCode code = AdErrorCode::ShowFailed;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// How the viewer (or the network) answers a full-screen show.
enum class AdViewerOutcome {
    Completed,     // watched to the end; a rewarded ad grants its reward, then closes
    Skipped,       // closed early; no reward
    FailedToShow,  // the display fails
    NeverAnswers,  // nothing is ever reported again for this show (a hung network)
};

enum class BannerSize { Standard, Large, MediumRectangle };
enum class BannerPosition { Top, Bottom };

std::string_view ToString(AdFormat format);
std::string_view ToString(AdErrorCode code);
std::string_view ToString(AdViewerOutcome outcome);

}  // namespace engine::device
