/*
 * Builds the simulation settings from JSON text, starting from the defaults and overwriting only
 * what passes its checks. LoadAdsSettings reads the file and hands the text to ParseAdsSettings,
 * which walks the fields through a Reader. The Reader sends each problem to the log and, if given,
 * to the caller's error list, and parsing goes on, so one bad field does not cost the others.
 * Fields that depend on each other, the latency bounds and the outcome weights, are gathered in
 * local copies and stored together.
 */
#include "engine/device/AdsSettings.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine::device {

namespace {

using Json = nlohmann::json;

class Reader {
public:
    // Keeps a reference to the file name, so that string must outlive the reader. With null
    // `errors`, problems go to the log only.
    Reader(const std::string& fileName, std::vector<std::string>* errors) : file(fileName), sink(errors) {}

    void Error(const std::string& field, const std::string& problem) {
        std::string text = file + ": field '" + field + "': " + problem;
        log::Error("ads settings: {}", text);
        if (sink) sink->push_back(std::move(text));
    }

    // Leaves `value` as it is (the default) unless the field holds a finite number in [min, max].
    void Number(const Json& object, const char* key, const std::string& path, double min, double max, double& value) {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_number()) {
            Error(path, "expected a number, got " + std::string(it->type_name()) + "; using the default");
            return;
        }
        const double read = it->get<double>();
        // NaN would slip through both range comparisons, hence the separate finite check.
        if (!std::isfinite(read) || read < min || read > max) {
            std::ostringstream out;
            out << "expected a number in [" << min << ", " << max << "], got " << it->dump() << "; using the default";
            Error(path, out.str());
            return;
        }
        value = read;
    }

    // Gives null for an absent field and for a wrong type, but reports only the latter. The
    // pointer leads into `object`, so the parsed document must stay alive while it is used.
    const Json* Object(const Json& object, const char* key, const std::string& path) {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (!it->is_object()) {
            Error(path, "expected an object, got " + std::string(it->type_name()) + "; using the defaults");
            return nullptr;
        }
        return &*it;
    }

    // Only reports, so a misspelt key is noticed while the rest still applies: `skiped` inside
    // `outcomes` is named as `outcomes.skiped`.
    void Unknown(const Json& object, const std::string& prefix, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* name : known) found = found || it.key() == name;
            if (!found) Error(prefix + it.key(), "unknown field; ignored");
        }
    }

private:
    const std::string& file;
    std::vector<std::string>* sink;
};

constexpr double kMaxSeconds = 3600.0;

}  // namespace

// Removes the delays, the unfilled loads and the clicks, and leaves a single weight above zero.
// The reward keeps its default.
AdsSimulationSettings AdsSimulationSettings::Always(AdViewerOutcome outcome) {
    AdsSimulationSettings s;
    s.initLatencySeconds = 0.0;
    s.loadLatencyMinSeconds = 0.0;
    s.loadLatencyMaxSeconds = 0.0;
    s.fillRate = 1.0;
    s.showSeconds = 0.0;
    s.clickRate = 0.0;
    s.outcomes = AdOutcomeWeights{0.0, 0.0, 0.0, 0.0};
    switch (outcome) {
        case AdViewerOutcome::Completed: s.outcomes.completed = 1.0; break;
        case AdViewerOutcome::Skipped: s.outcomes.skipped = 1.0; break;
        case AdViewerOutcome::FailedToShow: s.outcomes.failedToShow = 1.0; break;
        case AdViewerOutcome::NeverAnswers: s.outcomes.neverAnswers = 1.0; break;
    }
    return s;
}

AdsSimulationSettings ParseAdsSettings(std::string_view text, const std::string& fileName,
                                       std::vector<std::string>* errors) {
    AdsSimulationSettings settings;
    Reader reader(fileName, errors);
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // which is tested next.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        reader.Error("(file)", "not valid JSON; using every default");
        return settings;
    }
    if (!root.is_object()) {
        reader.Error("(file)", "expected a JSON object, got " + std::string(root.type_name()) + "; using every default");
        return settings;
    }
    reader.Unknown(root, "", {"initLatencySeconds", "loadLatencySeconds", "fillRate", "showSeconds", "clickRate",
                              "outcomes", "reward"});
    reader.Number(root, "initLatencySeconds", "initLatencySeconds", 0.0, kMaxSeconds, settings.initLatencySeconds);
    reader.Number(root, "fillRate", "fillRate", 0.0, 1.0, settings.fillRate);
    reader.Number(root, "showSeconds", "showSeconds", 0.0, kMaxSeconds, settings.showSeconds);
    reader.Number(root, "clickRate", "clickRate", 0.0, 1.0, settings.clickRate);

    if (const Json* latency = reader.Object(root, "loadLatencySeconds", "loadLatencySeconds")) {
        reader.Unknown(*latency, "loadLatencySeconds.", {"min", "max"});
        // Starts from the defaults so that a bound left out still takes part in the check. {"min":
        // 3} alone meets the default max of 2.0, is reported, and both bounds stay at 0.5 and 2.0;
        // {"max": 1} gives 0.5 to 1.
        double min = settings.loadLatencyMinSeconds;
        double max = settings.loadLatencyMaxSeconds;
        reader.Number(*latency, "min", "loadLatencySeconds.min", 0.0, kMaxSeconds, min);
        reader.Number(*latency, "max", "loadLatencySeconds.max", 0.0, kMaxSeconds, max);
        if (min > max) {
            reader.Error("loadLatencySeconds", "min is above max; using the defaults");
        } else {
            settings.loadLatencyMinSeconds = min;
            settings.loadLatencyMaxSeconds = max;
        }
    }

    if (const Json* outcomes = reader.Object(root, "outcomes", "outcomes")) {
        reader.Unknown(*outcomes, "outcomes.", {"completed", "skipped", "failedToShow", "neverAnswers"});
        // Holds the defaults so that a weight that is present but bad falls back to its own
        // default, not to 0. {"completed": 2, "skipped": "x"} ends as completed 2, skipped 0.1 and
        // the other two 0.
        AdOutcomeWeights weights = settings.outcomes;
        constexpr double kMaxWeight = 1e6;
        reader.Number(*outcomes, "completed", "outcomes.completed", 0.0, kMaxWeight, weights.completed);
        reader.Number(*outcomes, "skipped", "outcomes.skipped", 0.0, kMaxWeight, weights.skipped);
        reader.Number(*outcomes, "failedToShow", "outcomes.failedToShow", 0.0, kMaxWeight, weights.failedToShow);
        reader.Number(*outcomes, "neverAnswers", "outcomes.neverAnswers", 0.0, kMaxWeight, weights.neverAnswers);
        // Weights left out of the object count as 0, so {"skipped": 1} means "always skip".
        AdOutcomeWeights given{0.0, 0.0, 0.0, 0.0};
        if (outcomes->contains("completed")) given.completed = weights.completed;
        if (outcomes->contains("skipped")) given.skipped = weights.skipped;
        if (outcomes->contains("failedToShow")) given.failedToShow = weights.failedToShow;
        if (outcomes->contains("neverAnswers")) given.neverAnswers = weights.neverAnswers;
        // An empty object or all-zero weights end here, since they leave nothing to choose from.
        if (given.completed + given.skipped + given.failedToShow + given.neverAnswers <= 0.0)
            reader.Error("outcomes", "no outcome has a positive weight; using the defaults");
        else
            settings.outcomes = given;
    }

    if (const Json* reward = reader.Object(root, "reward", "reward")) {
        reader.Unknown(*reward, "reward.", {"label", "amount"});
        if (auto it = reward->find("label"); it != reward->end()) {
            if (it->is_string())
                settings.reward.label = it->get<std::string>();
            else
                reader.Error("reward.label", "expected a string, got " + std::string(it->type_name()) + "; using the default");
        }
        if (auto it = reward->find("amount"); it != reward->end()) {
            // Fractions are refused, even 5.0, because JSON stores them as floating point. The
            // range is tested as long long before the value is narrowed to int.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1000000)
                settings.reward.amount = it->get<int>();
            else
                reader.Error("reward.amount", "expected a whole number in [0, 1000000], got " + it->dump() +
                                                  "; using the default");
        }
    }
    return settings;
}

AdsSimulationSettings LoadAdsSettings(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::error_code ec;
    // The error_code overload reports trouble through `ec` and does not throw. A missing file is
    // normal, so nothing is added to `errors`.
    if (!std::filesystem::exists(file, ec)) {
        log::Info("ads settings: {} not found; using the defaults", file.string());
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const std::string text = file.string() + ": cannot be read; using every default";
        log::Error("ads settings: {}", text);
        if (errors) errors->push_back(text);
        return {};
    }
    std::ostringstream content;
    // An empty file yields empty text, which the parser rejects as invalid JSON, so it gives the
    // defaults with an error.
    content << in.rdbuf();
    return ParseAdsSettings(content.str(), file.string(), errors);
}

}  // namespace engine::device
