/*
 * Turns level, resource and design reports into records for a design-analytics sink. Each report
 * first asks Ready(), which initialises the sink on first use and returns it, or null, in which
 * case the report is dropped. Text is copied from the string views into owned strings, so the
 * caller's buffers need not outlive the call.
 */
#include "framework/AnalyticsServiceAdapter.h"

#include "engine/device/CurrentServices.h"
#include "engine/device/DesignAnalyticsSink.h"
#include "engine/device/Services.h"

#include <string>

namespace KorvaKit::Analytics::Adapter {
namespace {

using engine::device::ProgressionStatus;
using engine::device::ResourceFlowType;

// Null when there are no current services as well as when they hold no sink. The Services object
// keeps ownership, so the pointer is fetched again for each use instead of being stored.
engine::device::DesignAnalyticsSink* Installed() {
    engine::device::Services* services = engine::device::Current();
    return services ? services->designAnalytics.get() : nullptr;
}

}  // namespace

void AnalyticsServiceAdapter::Initialize() {
    if (isInitialized) return;
    engine::device::DesignAnalyticsSink* sink = fixedSink ? fixedSink : Installed();
    if (!sink) return;
    sink->Initialize();
    // Set only after the sink's Initialize() returns: if that throws, the next report tries again.
    isInitialized = true;
}

engine::device::DesignAnalyticsSink* AnalyticsServiceAdapter::Ready() {
    Initialize();
    if (!isInitialized) return nullptr;
    // The lookup is repeated, so this can be null even after initialisation if the service has
    // gone since; callers must test it.
    return fixedSink ? fixedSink : Installed();
}

void AnalyticsServiceAdapter::TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2) {
    if (auto* sink = Ready())
        sink->TrackProgression({ProgressionStatus::Start, std::string(levelParam1), std::string(levelParam2), std::nullopt});
}

void AnalyticsServiceAdapter::TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score) {
    // A score of 0 is still sent as a value, unlike the empty score of a level start.
    if (auto* sink = Ready())
        sink->TrackProgression({ProgressionStatus::Complete, std::string(levelParam1), std::string(levelParam2), score});
}

void AnalyticsServiceAdapter::TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score) {
    if (auto* sink = Ready())
        sink->TrackProgression({ProgressionStatus::Fail, std::string(levelParam1), std::string(levelParam2), score});
}

void AnalyticsServiceAdapter::TrackResourceEarning(std::string_view currencyType, float amount,
                                                   std::string_view itemType, std::string_view itemId) {
    if (auto* sink = Ready())
        sink->TrackResource({ResourceFlowType::Source, std::string(currencyType), amount, std::string(itemType),
                             std::string(itemId)});
}

void AnalyticsServiceAdapter::TrackResourceSpending(std::string_view currencyType, float amount,
                                                    std::string_view itemType, std::string_view itemId) {
    if (auto* sink = Ready())
        sink->TrackResource({ResourceFlowType::Sink, std::string(currencyType), amount, std::string(itemType),
                             std::string(itemId)});
}

void AnalyticsServiceAdapter::TrackDesignEvent(std::string_view eventType, float value) {
    // Widening keeps the float's rounding: 0.1f arrives as about 0.100000001.
    if (auto* sink = Ready()) sink->TrackDesign({std::string(eventType), static_cast<double>(value), std::nullopt});
}

void AnalyticsServiceAdapter::TrackDesignEvent(std::string_view eventType) {
    if (auto* sink = Ready()) sink->TrackDesign({std::string(eventType), std::nullopt, std::nullopt});
}

void AnalyticsServiceAdapter::TrackDesignEvent(std::string_view eventType, const std::optional<AnalyticsData>& data,
                                               bool /*sendNow: the service batches on its own*/) {
    // With empty `data` this builds the same record as the overload taking only the event type.
    if (auto* sink = Ready()) sink->TrackDesign({std::string(eventType), std::nullopt, data});
}

}  // namespace KorvaKit::Analytics::Adapter
