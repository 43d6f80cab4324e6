#pragma once
// A store that lives only in memory: tests, and the fallback when no file can be used.
#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    // How many times Save() was called (tests check that callers flush).
    int SaveCount() const { return m_saveCount; }
    std::size_t Size() const { return m_values.Values().size(); }

private:
    PreferenceMap m_values;
    int m_saveCount = 0;
};

}  // namespace engine
