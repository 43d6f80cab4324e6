/*
 * Turns each analytics call into a single formatted log line and keeps nothing between calls. The
 * level, resource and plain design reports format their arguments directly. The design event with
 * a data set first joins its entries into one string, using ValueText to render each variant
 * value.
 */
#include "framework/DebugAnalyticsAdapter.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <variant>

namespace KorvaKit::Analytics::Adapter {
namespace {

// Numbers in their shortest form (42, not 42.000000); an empty value writes nothing.
std::string ValueText(const engine::device::AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The bool case has to come before the general one, because fmt would write true and
            // false in lower case. The empty case is split off at compile time, so the format call
            // is never instantiated for monostate.
            if constexpr (std::is_same_v<V, std::monostate>) return {};
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else return fmt::format("{}", v);
        },
        value);
}

}  // namespace

void DebugAnalyticsAdapter::Init() { engine::log::Info("Debug Analytics Initialized"); }

void DebugAnalyticsAdapter::TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2) {
    engine::log::Info("started: levelParam1: {}, levelParam2: {}", levelParam1, levelParam2);
}

void DebugAnalyticsAdapter::TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score) {
    engine::log::Info("completed: levelParam1: {},levelParam2: {}, score: {}", levelParam1, levelParam2, score);
}

void DebugAnalyticsAdapter::TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score) {
    engine::log::Info("failed: levelParam1: {}, levelParam2: {}, score: {}", levelParam1, levelParam2, score);
}

void DebugAnalyticsAdapter::TrackResourceEarning(std::string_view currencyType, float amount,
                                                 std::string_view itemType, std::string_view itemId) {
    engine::log::Info("Earned: {}: {}, type: {}, id: {}", currencyType, amount, itemType, itemId);
}

void DebugAnalyticsAdapter::TrackResourceSpending(std::string_view currencyType, float amount,
                                                  std::string_view itemType, std::string_view itemId) {
    engine::log::Info("Spent: {}: {}, type: {}, id: {}", currencyType, amount, itemType, itemId);
}

void DebugAnalyticsAdapter::TrackDesignEvent(std::string_view eventType, float value) {
    engine::log::Info("DesignEvent: {}: {}", eventType, value);
}

void DebugAnalyticsAdapter::TrackDesignEvent(std::string_view eventType) {
    engine::log::Info("DesignEvent: {}", eventType);
}

// The last argument is ignored, since each event is logged during the call and nothing is queued.
void DebugAnalyticsAdapter::TrackDesignEvent(std::string_view eventType, const std::optional<AnalyticsData>& data,
                                             bool /*sendNow*/) {
    // A missing data set is logged as null, which keeps it distinct from a present but empty one,
    // whose line ends after "data: ".
    if (!data) {
        engine::log::Info("DesignEvent: {}, data: null", eventType);
        return;
    }
    std::string entries;
    for (const auto& [key, value] : *data) {
        // Every entry adds at least ": ", so a non-empty string means an entry came before, even
        // one with an empty key and value. Entries level = 3 and won = true give "level: 3, won:
        // True".
        if (!entries.empty()) entries += ", ";
        entries += key;
        entries += ": ";
        entries += ValueText(value);
    }
    engine::log::Info("DesignEvent: {}, data: {}", eventType, entries);
}

}  // namespace KorvaKit::Analytics::Adapter
