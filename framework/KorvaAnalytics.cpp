/*
 * Keeps one process-wide list of adapters and passes reports on to it. Each Track method wraps its
 * arguments in a lambda; Forward runs that lambda on a snapshot of the list, and CallGuarded
 * contains what a single adapter throws. The calls are made directly, one after another, so a slow
 * adapter delays the caller. There is no locking around the list, so calls from several threads
 * need their own ordering.
 */
#include "framework/KorvaAnalytics.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

#include <exception>
#include <vector>

namespace KorvaKit::Analytics {
namespace {

using AdapterPtr = std::shared_ptr<Adapter::KorvaAnalyticsAdapter>;

// The list is built on first use, so code that runs during static initialisation elsewhere still
// finds it constructed.
std::vector<AdapterPtr>& Adapters() {
    static std::vector<AdapterPtr> adapters;
    return adapters;
}

const engine::StaticResetRegistration g_reset{"KorvaKit.Analytics.KorvaAnalytics", [] { Adapters().clear(); }};

// Runs `call` on one adapter; an error stays here, named with the adapter's place and the report.
template <typename Call>
void CallGuarded(std::size_t index, const char* report, Adapter::KorvaAnalyticsAdapter& adapter, Call& call) {
    try {
        call(adapter);
    } catch (const std::exception& error) {
        engine::log::Error("Analytics: adapter {} failed in {}: {}", index, report, error.what());
    } catch (...) {
        // A thrown value that is not a std::exception has no message to log. Without this branch
        // it would leave the loop in Forward and the remaining adapters would miss the report.
        engine::log::Error("Analytics: adapter {} failed in {}: unknown error", index, report);
    }
}

// Walks a copy of the list, so an adapter may add or clear adapters while a report is under way.
template <typename Call>
void Forward(const char* report, Call call) {
    // The copied pointers also keep the adapters alive until the loop ends, so one that clears the
    // list from inside its own call is not destroyed while it runs. An adapter added during a
    // report gets its first report with the next one.
    const std::vector<AdapterPtr> snapshot = Adapters();
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        if (snapshot[i]) CallGuarded(i, report, *snapshot[i], call);
}

}  // namespace

void KorvaAnalytics::AddAdapter(std::shared_ptr<Adapter::KorvaAnalyticsAdapter> adapter) {
    if (!adapter) {
        engine::log::Warning("Analytics: AddAdapter was given no adapter; ignored");
        return;
    }
    // Added before Init runs, so the adapter stays registered even if Init throws, and a report
    // sent from within Init reaches it too.
    Adapters().push_back(adapter);
    auto init = [](Adapter::KorvaAnalyticsAdapter& a) { a.Init(); };
    // The index is the adapter's place in the list, counted from 0: with two already present, the
    // new one is logged as adapter 2. The parameter holds its own reference, so an Init that
    // clears the list does not destroy the adapter.
    CallGuarded(Adapters().size() - 1, "Init", *adapter, init);
}

void KorvaAnalytics::ClearAllAdapters() { Adapters().clear(); }

std::size_t KorvaAnalytics::AdapterCount() { return Adapters().size(); }

void KorvaAnalytics::TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2) {
    // Capturing by reference works because Forward finishes before this method returns. The views
    // are passed on uncopied, so an adapter that keeps the text for later must copy it.
    Forward("TrackLevelStart", [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackLevelStart(levelParam1, levelParam2); });
}

void KorvaAnalytics::TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score) {
    Forward("TrackLevelCompleted",
            [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackLevelCompleted(levelParam1, levelParam2, score); });
}

void KorvaAnalytics::TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score) {
    Forward("TrackLevelFailed",
            [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackLevelFailed(levelParam1, levelParam2, score); });
}

void KorvaAnalytics::TrackResourceEarning(std::string_view currencyType, float amount, std::string_view itemType,
                                          std::string_view itemId) {
    Forward("TrackResourceEarning", [&](Adapter::KorvaAnalyticsAdapter& a) {
        a.TrackResourceEarning(currencyType, amount, itemType, itemId);
    });
}

void KorvaAnalytics::TrackResourceSpending(std::string_view currencyType, float amount, std::string_view itemType,
                                           std::string_view itemId) {
    Forward("TrackResourceSpending", [&](Adapter::KorvaAnalyticsAdapter& a) {
        a.TrackResourceSpending(currencyType, amount, itemType, itemId);
    });
}

void KorvaAnalytics::TrackDesignEvents(std::string_view eventName, float value) {
    Forward("TrackDesignEvent", [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackDesignEvent(eventName, value); });
}

void KorvaAnalytics::TrackDesignEvents(std::string_view eventName) {
    Forward("TrackDesignEvent", [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackDesignEvent(eventName); });
}

void KorvaAnalytics::TrackDesignEvent(std::string_view eventName, const std::optional<Adapter::AnalyticsData>& data,
                                      bool sendNow) {
    Forward("TrackDesignEvent",
            [&](Adapter::KorvaAnalyticsAdapter& a) { a.TrackDesignEvent(eventName, data, sendNow); });
}

}  // namespace KorvaKit::Analytics
