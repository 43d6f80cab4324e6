#pragma once
// The publisher's remote-configuration store: typed values by key, each read with the caller's default, an
// initialised flag and an event raised once the values have arrived. Until then every read answers its
// default.
//
// A read falls back to its default, with a warning naming the key and the source file, when the value is
// missing, of the wrong type, not finite, or outside the range the caller gives. Each key warns once per
// kind of problem, since the game reads some keys often.
#include "engine/events/Event.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace engine::device {

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    bool Initialized() const { return initialized; }
    // Advances the fetch; the values arrive (and OnInitialized is raised) during a Poll.
    virtual void Poll(double unscaledNow) = 0;

    // Whole numbers only (5 or 5.0, not 5.5), within int's range.
    int GetInt(std::string_view key, int fallback) const;
    int GetInt(std::string_view key, int fallback, int min, int max) const;
    double GetDouble(std::string_view key, double fallback) const;
    double GetDouble(std::string_view key, double fallback, double min, double max) const;
    std::string GetString(std::string_view key, const std::string& fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    bool Has(std::string_view key) const;

    // Where the values came from, named in warnings.
    const std::string& Source() const { return source; }

    Event<RemoteConfig> OnInitialized;

protected:
    explicit RemoteConfig(std::string sourceName) : source(std::move(sourceName)) {}
    // Takes `object`'s members as the values, marks the store initialised and raises OnInitialized.
    // A second call replaces the values without raising the event again. Without `warnMissing` a key that
    // is absent answers its default quietly (there was no configuration at all, already reported once).
    void Deliver(nlohmann::json object, bool warnMissing = true);
    nlohmann::json& Values() { return values; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    void Warn(std::string_view key, const std::string& problem, const std::string& fallback) const;

    std::string source;
    nlohmann::json values = nlohmann::json::object();
    bool initialized = false;
    bool warnMissing = true;
    mutable std::set<std::pair<std::string, std::string>> warned;
};

}  // namespace engine::device
