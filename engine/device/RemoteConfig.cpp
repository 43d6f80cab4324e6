/*
 * Holds the delivered JSON object and reads typed values from it. Each getter returns the fallback
 * silently before delivery; afterwards it looks the key up with Find, checks type and range, and
 * reports a problem through Warn before falling back. Deliver replaces the values and resets which
 * warnings have been given.
 */
#include "engine/device/RemoteConfig.h"

#include "engine/base/Log.h"

#include <cmath>
#include <limits>

namespace engine::device {

namespace {
// The JSON form keeps warnings short: 0.5 prints as 0.5, where std::to_string would give 0.500000.
std::string Text(double v) { return nlohmann::json(v).dump(); }
std::string Text(int v) { return std::to_string(v); }
}  // namespace

// Anything but an object counts as no values at all, yet the store still becomes initialised.
// Clearing `warned` lets problems in the new values be reported afresh.
void RemoteConfig::Deliver(nlohmann::json object, bool warnWhenMissing) {
    values = object.is_object() ? std::move(object) : nlohmann::json::object();
    warnMissing = warnWhenMissing;
    warned.clear();
    const bool first = !initialized;
    initialized = true;
    // Raised last, so handlers can already read the new values.
    if (first) OnInitialized.Raise();
}

void RemoteConfig::Warn(std::string_view key, const std::string& problem, const std::string& fallback) const {
    // Silences absent keys only; a key that is present with a bad value still warns.
    if (!warnMissing && !values.contains(key)) return;
    // The problem text is part of the identity. If a key's value goes from 200 to 300, both out of
    // range, each warns once because the text contains the value.
    if (!warned.emplace(std::string(key), problem).second) return;
    log::Warning("remote config {}: key '{}' {}; using the default {}", source, key, problem, fallback);
}

// The pointer leads into `values`, so it must not be kept across a Deliver or the removal of its
// key.
const nlohmann::json* RemoteConfig::Find(std::string_view key) const {
    if (!initialized) return nullptr;
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return &*it;
}

bool RemoteConfig::Has(std::string_view key) const { return initialized && values.contains(key); }

int RemoteConfig::GetInt(std::string_view key, int fallback) const {
    return GetInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int RemoteConfig::GetInt(std::string_view key, int fallback, int min, int max) const {
    if (!initialized) return fallback;
    const nlohmann::json* v = Find(key);
    if (v == nullptr) {
        Warn(key, "is missing", Text(fallback));
        return fallback;
    }
    double number = 0.0;
    if (v->is_number_integer()) {
        // Checked as a double so values past int (or past int64) fail the range test instead of wrapping.
        number = v->is_number_unsigned() ? static_cast<double>(v->get<std::uint64_t>())
                                         : static_cast<double>(v->get<std::int64_t>());
    } else if (v->is_number_float()) {
        number = v->get<double>();
        if (!std::isfinite(number)) {
            Warn(key, "is not a finite number", Text(fallback));
            return fallback;
        }
        // 5.0 passes and reads as 5; 5.5 falls back.
        if (number != std::trunc(number)) {
            Warn(key, "holds " + v->dump() + ", not a whole number", Text(fallback));
            return fallback;
        }
    } else {
        Warn(key, std::string("holds a ") + v->type_name() + ", not a whole number", Text(fallback));
        return fallback;
    }
    // Both bounds are allowed values. Every int is exact as a double, so the test is exact at the
    // limits, and it must come before the cast below, which is undefined for values outside int.
    // 3000000000 falls back even with the full int range.
    if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
        Warn(key, "holds " + v->dump() + ", outside [" + Text(min) + ", " + Text(max) + "]", Text(fallback));
        return fallback;
    }
    return static_cast<int>(number);
}

double RemoteConfig::GetDouble(std::string_view key, double fallback) const {
    // The lower limit is -max() because min() of a double is its smallest positive normal value,
    // not its most negative.
    return GetDouble(key, fallback, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

double RemoteConfig::GetDouble(std::string_view key, double fallback, double min, double max) const {
    if (!initialized) return fallback;
    const nlohmann::json* v = Find(key);
    if (v == nullptr) {
        Warn(key, "is missing", Text(fallback));
        return fallback;
    }
    if (!v->is_number()) {
        Warn(key, std::string("holds a ") + v->type_name() + ", not a number", Text(fallback));
        return fallback;
    }
    // Integers convert too, so a stored 5 reads as 5.0.
    const double number = v->get<double>();
    // Needed before the range test: NaN compares false with both bounds and would pass it.
    if (!std::isfinite(number)) {
        Warn(key, "is not a finite number", Text(fallback));
        return fallback;
    }
    if (number < min || number > max) {
        Warn(key, "holds " + v->dump() + ", outside [" + Text(min) + ", " + Text(max) + "]", Text(fallback));
        return fallback;
    }
    return number;
}

std::string RemoteConfig::GetString(std::string_view key, const std::string& fallback) const {
    if (!initialized) return fallback;
    const nlohmann::json* v = Find(key);
    if (v == nullptr) {
        // The quotes keep an empty fallback visible in the warning.
        Warn(key, "is missing", '"' + fallback + '"');
        return fallback;
    }
    if (!v->is_string()) {
        Warn(key, std::string("holds a ") + v->type_name() + ", not a string", '"' + fallback + '"');
        return fallback;
    }
    return v->get<std::string>();
}

bool RemoteConfig::GetBool(std::string_view key, bool fallback) const {
    if (!initialized) return fallback;
    const nlohmann::json* v = Find(key);
    if (v == nullptr) {
        Warn(key, "is missing", fallback ? "true" : "false");
        return fallback;
    }
    // No conversion is made: 1 or the string "true" falls back with a warning.
    if (!v->is_boolean()) {
        Warn(key, std::string("holds a ") + v->type_name() + ", not true or false", fallback ? "true" : "false");
        return fallback;
    }
    return v->get<bool>();
}

}  // namespace engine::device
