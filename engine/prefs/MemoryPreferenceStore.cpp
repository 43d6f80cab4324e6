/*
 * Forwards each read and write to an in-memory map and counts saves, so values last only as long
 * as the store object.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const { return m_values.Get(key, defaultValue); }
void MemoryPreferenceStore::SetInt(std::string_view key, int value) { m_values.Set(key, value); }
float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return m_values.Get(key, defaultValue);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { m_values.Set(key, value); }
std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return m_values.GetString(key, defaultValue);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The view is turned into a string first, so the map is not handed a view of the caller's
    // buffer.
    m_values.Set(key, std::string(value));
}
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return m_values.Has(key); }
void MemoryPreferenceStore::DeleteKey(std::string_view key) { m_values.Erase(key); }
void MemoryPreferenceStore::DeleteAll() { m_values.Clear(); }
bool MemoryPreferenceStore::Save() {
    // Nothing is written, so saving cannot fail; only the count changes.
    ++m_saveCount;
    return true;
}

}  // namespace engine
