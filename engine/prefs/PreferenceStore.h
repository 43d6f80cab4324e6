#pragma once
// The key-value store that holds the player's saved progress. Values are typed: a key holds an int, a
// float or a string, and reading it as another type gives the caller's default, as on the phone.
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

class PreferenceStore {
public:
    PreferenceStore() = default;
    // Detaches itself from PlayerPrefs, so the facade never reads a destroyed store.
    virtual ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change so far durable. Returns false when it could not (the changes are kept and
    // retried by the next Save).
    virtual bool Save() = 0;
};

}  // namespace engine
