#pragma once
// The key-value store that holds the player's saved progress. Values are typed: a key holds an int, a
// float or a string, and reading it as another type gives the caller's default, as on the phone.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

// Where a store keeps its values and whether they got there, for run reports.
struct PreferenceStoreStatus {
    std::string file;                // empty for a store that lives in memory by design
    bool savingOff = false;          // the file could only be read, or not opened: changes stay in memory
    std::size_t unsavedChanges = 0;  // changes no save has written yet
    std::string error;               // why saving is off or the last save failed; empty while it works
};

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
    // Save for the end of a run: may wait a moment for a file another program holds.
    virtual bool Flush() { return Save(); }

    // The value the store's file holds, which differs from GetInt while a change is not yet saved.
    virtual int GetSavedInt(std::string_view key, int defaultValue = 0) const { return GetInt(key, defaultValue); }
    virtual PreferenceStoreStatus Status() const { return {}; }
};

}  // namespace engine
