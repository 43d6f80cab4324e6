/*
 * Keeps one typed value per key in an ordered map, where a missing key and a value of another type
 * both read as the caller's default. Has() looks at the key alone, so it can be true while Get()
 * still returns the default.
 */
#pragma once
// Typed values by key, the in-memory half shared by every store.
#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class PreferenceMap {
public:
    using Map = std::map<std::string, PreferenceValue, std::less<>>;

    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) return defaultValue;
        // The held type must match exactly, with no conversion: a key set to int 3 and read as
        // float gives the default, not 3.0.
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return defaultValue;
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        auto it = m_values.find(key);
        if (it != m_values.end())
            if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
        return std::string(defaultValue);
    }
    void Set(std::string_view key, PreferenceValue value) {
        // The transparent comparator looks up the view directly, so a key string is built just for
        // a new entry.
        auto it = m_values.find(key);
        if (it == m_values.end())
            m_values.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
    }
    bool Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    bool Erase(std::string_view key) {
        auto it = m_values.find(key);
        if (it == m_values.end()) return false;
        m_values.erase(it);
        return true;
    }
    void Clear() { m_values.clear(); }
    const Map& Values() const { return m_values; }

private:
    Map m_values;
};

}  // namespace engine
