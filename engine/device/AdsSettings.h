#pragma once
// Tuning of the simulated ads network, read from `ads.json` in the data directory:
//
//   { "initLatencySeconds": 0.5,
//     "loadLatencySeconds": { "min": 0.5, "max": 2.0 },
//     "fillRate": 0.9,
//     "showSeconds": 3.0,
//     "clickRate": 0.05,
//     "outcomes": { "completed": 0.8, "skipped": 0.1, "failedToShow": 0.1, "neverAnswers": 0.0 },
//     "reward": { "label": "reward", "amount": 1 } }
//
// Every field is optional. Outcome weights are relative (they need not add up to 1).
#include "engine/device/AdsTypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

struct AdOutcomeWeights {
    double completed = 0.8;
    double skipped = 0.1;
    double failedToShow = 0.1;
    double neverAnswers = 0.0;
};

struct AdsSimulationSettings {
    double initLatencySeconds = 0.5;
    double loadLatencyMinSeconds = 0.5;
    double loadLatencyMaxSeconds = 2.0;
    double fillRate = 0.9;
    double showSeconds = 3.0;
    double clickRate = 0.05;
    AdOutcomeWeights outcomes;
    AdReward reward{"reward", 1};

    // One outcome every time (tests, and a quick way to try a path by hand).
    static AdsSimulationSettings Always(AdViewerOutcome outcome);
};

// Each bad field is logged as an error naming `fileName` and the field, and keeps its default; text that is
// not a JSON object gives every default. Errors are also appended to `errors` when given.
AdsSimulationSettings ParseAdsSettings(std::string_view text, const std::string& fileName,
                                       std::vector<std::string>* errors = nullptr);
// A missing file gives the defaults (logged at info); an unreadable or broken one as above.
AdsSimulationSettings LoadAdsSettings(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);

}  // namespace engine::device
