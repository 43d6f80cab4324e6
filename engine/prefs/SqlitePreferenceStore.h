#pragma once
// The preference store on disk: one SQLite file in WAL mode. Reads come from memory; changes wait in
// memory until Save() commits them all in one transaction. A file whose rows are out of order or doubled
// is rebuilt from the rows it holds, keeping the newest value of each key. A file that is not a usable store is moved
// aside (prefs.sqlite.corrupt-<timestamp>) and the store starts empty; a file that cannot be opened at
// all leaves the store working in memory only. Neither case throws.
#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

namespace sqlite {
class Statement;
}

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens `file`, creating it and its directories as needed.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    // Opens `dataDirectory`/prefs.sqlite.
    static std::unique_ptr<SqlitePreferenceStore> OpenInDirectory(const std::filesystem::path& dataDirectory);
    // Commits what is still pending.
    ~SqlitePreferenceStore() override;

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

    const std::filesystem::path& File() const { return m_file; }
    // False when the file could not be opened and changes only live in memory.
    bool IsPersistent() const { return m_db != nullptr; }
    bool HasPendingChanges() const { return m_pendingDeleteAll || !m_pending.empty(); }
    // Where an unusable file was moved at open or during a save, if that happened.
    const std::optional<std::filesystem::path>& MovedAsideFile() const { return m_movedAside; }

private:
    enum class OpenOutcome { Ok, Unusable, Unavailable };

    void Open();
    OpenOutcome TryOpen(std::string& error);
    OpenOutcome LoadRows(std::string& error, bool& duplicates);
    // Writes every value held into a fresh table that replaces the old one.
    int RebuildTable();
    void Close();
    bool MoveAside(const std::string& reason, const char* consequence);
    int Commit();
    void Record(std::string_view key, std::optional<PreferenceValue> value);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite::Statement> m_upsert;
    std::unique_ptr<sqlite::Statement> m_delete;
    PreferenceMap m_values;
    // Changes since the last commit: a value to write, or nullopt for a deleted key.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> m_pending;
    bool m_pendingDeleteAll = false;
    bool m_saveFailing = false;
    std::optional<std::filesystem::path> m_movedAside;
};

}  // namespace engine
