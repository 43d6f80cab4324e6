/*
 * Supplies the timing and the results of simulated ads as plans: how long start-up takes, when a
 * load answers and whether it is filled, and how a showing ends. Nothing waits or calls back here;
 * each method reads the current settings and returns at once.
 */
#include "engine/device/SimulatedAdsNetwork.h"

#include "engine/base/Random.h"

#include <utility>

namespace engine::device {

SimulatedAdsNetwork::SimulatedAdsNetwork(AdsSimulationSettings value)
    : AdsNetworkBase("simulated"), settings(std::move(value)) {}

double SimulatedAdsNetwork::PlanInitialize() { return settings.initLatencySeconds; }

AdsNetworkBase::LoadPlan SimulatedAdsNetwork::PlanLoad(AdFormat, const std::string&) {
    LoadPlan plan;
    plan.delaySeconds = random::Range(static_cast<float>(settings.loadLatencyMinSeconds),
                                      static_cast<float>(settings.loadLatencyMaxSeconds));
    // Value() is below 1, so a fill rate of 1 always fills and 0 never does.
    plan.filled = static_cast<double>(random::Value()) < settings.fillRate;
    return plan;
}

// Picks the outcome by weight. With weights 6, 3, 1, 0 and a draw of 7, the first entry takes 6
// off, and the remaining 1 is below 3, so the ad is skipped.
AdsNetworkBase::ShowPlan SimulatedAdsNetwork::PlanShow(AdFormat, const std::string&) {
    const AdOutcomeWeights& w = settings.outcomes;
    const double total = w.completed + w.skipped + w.failedToShow + w.neverAnswers;
    double draw = static_cast<double>(random::Value()) * total;
    ShowPlan plan;
    // Stands when the weights add up to nothing.
    plan.outcome = AdViewerOutcome::Completed;
    if (total > 0.0) {
        const std::pair<double, AdViewerOutcome> table[] = {{w.completed, AdViewerOutcome::Completed},
                                                            {w.skipped, AdViewerOutcome::Skipped},
                                                            {w.failedToShow, AdViewerOutcome::FailedToShow},
                                                            {w.neverAnswers, AdViewerOutcome::NeverAnswers}};
        for (const auto& [weight, outcome] : table) {
            // An outcome without weight can never be picked. Since the outcome is set before the
            // draw is tested, rounding that leaves a draw past the end still yields the last
            // weighted entry.
            if (weight <= 0.0) continue;
            plan.outcome = outcome;
            if (draw < weight) break;
            draw -= weight;
        }
    }
    plan.durationSeconds = settings.showSeconds;
    plan.clicked = static_cast<double>(random::Value()) < settings.clickRate;
    plan.reward = settings.reward;
    return plan;
}

}  // namespace engine::device
