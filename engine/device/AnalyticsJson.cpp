/*
 * Turns analytics events into an event name plus ordered JSON fields. ToRecord picks the
 * RecordMaker overload for the event held in the variant, and custom fields pass through ToJson
 * one value at a time. Keys appear in the order they are assigned, so reordering the assignments
 * changes the output.
 */
#include "engine/device/AnalyticsJson.h"

#include <type_traits>

namespace engine::device {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Unknown";
}

const char* ToString(ResourceFlowType flow) {
    switch (flow) {
        case ResourceFlowType::Source: return "Source";
        case ResourceFlowType::Sink: return "Sink";
    }
    return "Unknown";
}

// Each value keeps its own JSON type, so an integer is not turned into a double. The explicit
// return type lets both branches yield JSON, with monostate becoming null.
nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        value);
}

nlohmann::ordered_json ToJson(const CustomFields& fields) {
    // Starts as an object so that no fields give {} and not null. A repeated key also keeps its
    // first position: a=1, b=2, a=3 gives {"a":3,"b":2}.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key keeps its last value, as a dictionary would.
    for (const auto& [key, value] : fields) object[key] = ToJson(value);
    return object;
}

namespace {
// Needs one overload per alternative of DesignAnalyticsEvent; std::visit does not compile if one
// is lacking.
struct RecordMaker {
    AnalyticsRecord operator()(const ProgressionEvent& e) const {
        AnalyticsRecord r;
        r.event = "progression";
        r.fields["status"] = ToString(e.status);
        r.fields["progression01"] = e.progression01;
        r.fields["progression02"] = e.progression02;
        // Tests presence, not value: a score of 0 is written, an absent one leaves the key out.
        if (e.score) r.fields["score"] = *e.score;
        return r;
    }
    AnalyticsRecord operator()(const ResourceEvent& e) const {
        AnalyticsRecord r;
        r.event = "resource";
        r.fields["flow"] = ToString(e.flow);
        r.fields["currency"] = e.currency;
        r.fields["amount"] = e.amount;
        r.fields["itemType"] = e.itemType;
        r.fields["itemId"] = e.itemId;
        return r;
    }
    AnalyticsRecord operator()(const DesignEvent& e) const {
        AnalyticsRecord r;
        r.event = "design";
        r.fields["eventId"] = e.eventId;
        if (e.value) r.fields["value"] = *e.value;
        // An empty list is written as {}, while no list omits the key, which keeps the two cases
        // apart.
        if (e.fields) r.fields["fields"] = ToJson(*e.fields);
        return r;
    }
};
}  // namespace

AnalyticsRecord ToRecord(const DesignAnalyticsEvent& event) { return std::visit(RecordMaker{}, event); }

}  // namespace engine::device
