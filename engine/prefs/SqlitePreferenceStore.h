#pragma once
// The preference store on disk: one SQLite file in WAL mode. Reads come from memory; changes wait in
// memory until Save() commits them all in one transaction. A file whose rows are out of order or doubled
// is rebuilt from the rows it holds, keeping the newest value of each key. A file that is not a usable store is moved
// aside (prefs.sqlite.corrupt-<timestamp>) and the store starts empty. A file that can be read but not
// written (read-only, in a read-only directory, on a full disk) is loaded read-only with saving off; one
// that cannot be opened at all leaves the store in memory only. Unsaved changes are never dropped: every
// later Save() retries them, at most once a second while the file refuses them. Nothing here throws.
#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

#include <chrono>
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

    // Opens `file`, creating it and its directories as needed. `vfs` names the SQLite VFS to use (tests
    // inject faults through one); empty is SQLite's default.
    explicit SqlitePreferenceStore(std::filesystem::path file, std::string vfs = {});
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
    // One try that never waits for a lock, so a frame never stalls; after a failure the next try waits
    // for the retry delay.
    bool Save() override;
    // Tries now, waiting up to kFlushWaitMs for a lock: the last save of a run.
    bool Flush() override;
    int GetSavedInt(std::string_view key, int defaultValue = 0) const override;
    PreferenceStoreStatus Status() const override;

    static constexpr int kOpenWaitMs = 250;
    static constexpr int kFlushWaitMs = 2000;
    static constexpr std::chrono::milliseconds kRetryDelay{1000};
    static constexpr std::chrono::milliseconds kReopenDelay{5000};

    const std::filesystem::path& File() const { return m_file; }
    // False when changes only live in memory: the file could not be opened, or only read.
    bool IsPersistent() const { return m_db != nullptr; }
    // True when the progress came from a file that could only be read.
    bool LoadedReadOnly() const { return m_loadedReadOnly; }
    bool HasPendingChanges() const { return m_pendingDeleteAll || !m_pending.empty(); }
    // Where an unusable file was moved at open or during a save, if that happened.
    const std::optional<std::filesystem::path>& MovedAsideFile() const { return m_movedAside; }

private:
    enum class OpenOutcome { Ok, Unusable, Unavailable };

    void Open();
    OpenOutcome TryOpen(std::string& error, PreferenceMap& into);
    bool LoadReadOnly();
    bool ReopenForWriting();
    OpenOutcome LoadRows(std::string& error, bool& duplicates, PreferenceMap& into);
    // Writes `values` into a fresh table that replaces the old one.
    int RebuildTable(const PreferenceMap& values);
    void Close();
    bool MoveAside(const std::string& reason, const char* consequence);
    int Commit(std::string& error);
    bool Attempt(int waitMs, bool honourRetryDelay);
    void Record(std::string_view key, std::optional<PreferenceValue> value);

    std::filesystem::path m_file;
    std::string m_vfs;
    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite::Statement> m_upsert;
    std::unique_ptr<sqlite::Statement> m_delete;
    PreferenceMap m_values;
    // What the file holds as far as this store knows: the values loaded plus every committed change.
    PreferenceMap m_saved;
    // Changes since the last commit: a value to write, or nullopt for a deleted key.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> m_pending;
    bool m_pendingDeleteAll = false;
    bool m_saveFailing = false;
    bool m_loadedReadOnly = false;
    std::string m_lastError;
    std::chrono::steady_clock::time_point m_nextAttempt{};
    std::optional<std::filesystem::path> m_movedAside;
};

}  // namespace engine
