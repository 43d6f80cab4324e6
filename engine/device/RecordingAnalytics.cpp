/*
 * Filters the recorded analytics by kind or by event name. Results are copies in recorded order,
 * so they outlive a later Clear().
 */
#include "engine/device/RecordingAnalytics.h"

#include <variant>

namespace engine::device {

namespace {
// T must be one of the alternatives of DesignAnalyticsEvent. get_if gives null for an event
// holding another alternative, which skips it.
template <typename T>
std::vector<T> OfKind(const std::vector<DesignAnalyticsEvent>& events) {
    std::vector<T> out;
    for (const DesignAnalyticsEvent& e : events)
        if (const T* typed = std::get_if<T>(&e)) out.push_back(*typed);
    return out;
}
}  // namespace

void RecordingDesignAnalytics::Initialize() { ++initializeCount; }
std::vector<DesignEvent> RecordingDesignAnalytics::DesignEvents() const { return OfKind<DesignEvent>(events); }
std::vector<ResourceEvent> RecordingDesignAnalytics::ResourceEvents() const { return OfKind<ResourceEvent>(events); }
std::vector<ProgressionEvent> RecordingDesignAnalytics::ProgressionEvents() const {
    return OfKind<ProgressionEvent>(events);
}

// The name must match exactly, case included; an unknown name gives an empty vector.
std::vector<AnalyticsRecord> RecordingPublisherAnalytics::Records(std::string_view event) const {
    std::vector<AnalyticsRecord> out;
    for (const AnalyticsRecord& r : records)
        if (r.event == event) out.push_back(r);
    return out;
}

std::size_t RecordingPublisherAnalytics::Count(std::string_view event) const {
    std::size_t n = 0;
    for (const AnalyticsRecord& r : records)
        if (r.event == event) ++n;
    return n;
}

}  // namespace engine::device
