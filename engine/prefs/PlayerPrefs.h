#pragma once
// The static door to saved progress. The app (or a test harness) sets the current store; until then a
// process-wide in-memory store answers, with one warning, so nothing crashes and nothing is saved.
#include "engine/prefs/PreferenceStore.h"

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // The store is not owned; it detaches itself when destroyed. nullptr goes back to the memory store.
    static void SetStore(PreferenceStore* store);
    // The store in use: the one set, else the process-wide memory store.
    static PreferenceStore& Store();
    static bool HasStore();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
    static bool Flush() { return Store().Flush(); }
    static int GetSavedInt(std::string_view key, int defaultValue = 0) { return Store().GetSavedInt(key, defaultValue); }

private:
    friend class PreferenceStore;
    static void Detach(const PreferenceStore* store);
};

}  // namespace engine
