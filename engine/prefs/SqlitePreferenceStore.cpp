#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/base/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqliteStatement.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <set>
#include <system_error>

namespace engine {
namespace {

// The stored type tag; the value column has no declared type so SQLite keeps each value as bound.
enum StoredType : int { kStoredInt = 0, kStoredFloat = 1, kStoredString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Codes that say the file's content is the problem (so moving it aside helps), as opposed to the
// environment (locked, read-only, disk full, out of memory), where the file must be left alone.
bool ContentIsBad(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

constexpr const char* kSelectOne = "SELECT key, type, value FROM prefs WHERE key = ?1";
constexpr const char* kCreateRebuiltTable =
    "CREATE TABLE prefs_rebuilt (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kInsertRebuilt = "INSERT INTO prefs_rebuilt (key, type, value) VALUES (?1, ?2, ?3)";

// The value of a (key, type, value) row starting at `column`, or nullopt when the row is not one we wrote.
std::optional<PreferenceValue> ReadRow(const sqlite::Statement& row, int column) {
    if (row.ColumnType(column) != SQLITE_TEXT || row.ColumnType(column + 1) != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t type = row.ColumnInt(column + 1);
    const int storage = row.ColumnType(column + 2);
    if (type == kStoredInt && storage == SQLITE_INTEGER) {
        const std::int64_t value = row.ColumnInt(column + 2);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    if (type == kStoredFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        return static_cast<float>(row.ColumnDouble(column + 2));
    if (type == kStoredString && storage == SQLITE_TEXT) return row.ColumnText(column + 2);
    return std::nullopt;
}

void BindRow(sqlite::Statement& stmt, std::string_view key, const PreferenceValue& value) {
    stmt.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        stmt.BindInt(2, kStoredInt);
        stmt.BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        stmt.BindInt(2, kStoredFloat);
        stmt.BindDouble(3, static_cast<double>(*f));
    } else {
        stmt.BindInt(2, kStoredString);
        stmt.BindText(3, std::get<std::string>(value));
    }
}

// "ok", or the first finding of PRAGMA integrity_check.
int IntegrityVerdict(sqlite3* db, std::string& verdict) {
    sqlite::Statement check;
    int rc = sqlite::Statement::Prepare(db, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return rc;
    rc = check.Step();
    if (rc != SQLITE_ROW) return rc;
    verdict = check.ColumnText(0);
    // The report may start with a "*** in database main ***" heading; the first finding follows it.
    if (verdict.starts_with("***") && verdict.find('\n') != std::string::npos) verdict.erase(0, verdict.find('\n') + 1);
    verdict = verdict.substr(0, verdict.find('\n'));
    return SQLITE_OK;
}

// Whether every row of the table can still be read, so a rebuild loses nothing.
bool TreeStillReads(sqlite3* db) {
    sqlite::Statement scan;
    if (sqlite::Statement::Prepare(db, kSelectAll, scan) != SQLITE_OK) return false;
    int rc;
    while ((rc = scan.Step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::string Message(sqlite3* db, int rc) {
    if (db != nullptr) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// A path as the body of a file: URI, with the characters a URI gives a meaning escaped.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            constexpr const char* kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, std::string vfs)
    : m_file(std::move(file)), m_vfs(std::move(vfs)) {
    Open();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenInDirectory(const std::filesystem::path& dataDirectory) {
    return std::make_unique<SqlitePreferenceStore>(dataDirectory / kFileName);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (HasPendingChanges()) Flush();
    Close();
}

void SqlitePreferenceStore::Open() {
    std::string error;
    OpenOutcome outcome = TryOpen(error, m_values);
    if (outcome == OpenOutcome::Unusable) {
        Close();
        m_values.Clear();
        if (MoveAside(error, "starting with defaults")) {
            error.clear();
            outcome = TryOpen(error, m_values);
        } else {
            outcome = OpenOutcome::Unavailable;
        }
    }
    if (outcome == OpenOutcome::Ok && sqlite3_db_readonly(m_db, "main") == 1) {
        error = "the file is read-only";
        outcome = OpenOutcome::Unavailable;
    }
    if (outcome == OpenOutcome::Ok) {
        m_saved = m_values;
        return;
    }
    Close();
    m_values.Clear();
    // A file that can still be read keeps the player's progress even where nothing can be written.
    if (std::error_code ec; std::filesystem::is_regular_file(m_file, ec) && LoadReadOnly()) {
        m_loadedReadOnly = true;
        m_saved = m_values;
        m_lastError = error;
        log::Warning("Preference file {} cannot be written ({}); loaded its progress read-only, saving is off",
                     m_file.string(), error);
        return;
    }
    m_values.Clear();
    m_lastError = error;
    log::Error("Preference file {} cannot be used ({}); progress is kept in memory only", m_file.string(), error);
}

bool SqlitePreferenceStore::LoadReadOnly() {
    // Plain read-only first; where even the shared-memory file cannot be made (a read-only directory, a
    // full disk) the file is read as immutable, without locks or its write-ahead log.
    for (bool immutable : {false, true}) {
        std::string uri = "file:" + UriPath(m_file) + (immutable ? "?immutable=1" : "");
        int rc = sqlite3_open_v2(uri.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 m_vfs.empty() ? nullptr : m_vfs.c_str());
        std::string verdict;
        bool duplicates = false;
        std::string error;
        PreferenceMap loaded;
        if (rc == SQLITE_OK) sqlite3_busy_timeout(m_db, kOpenWaitMs);
        if (rc == SQLITE_OK && IntegrityVerdict(m_db, verdict) == SQLITE_OK && TreeStillReads(m_db) &&
            LoadRows(error, duplicates, loaded) == OpenOutcome::Ok) {
            m_values = std::move(loaded);
            Close();
            return true;
        }
        Close();
    }
    return false;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::TryOpen(std::string& error, PreferenceMap& into) {
    if (!EnsureDirectory(m_file.parent_path())) {
        error = "cannot create its directory";
        return OpenOutcome::Unavailable;
    }
    int rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             m_vfs.empty() ? nullptr : m_vfs.c_str());
    auto fail = [&](int code) {
        error = Message(m_db, code);
        return ContentIsBad(code) ? OpenOutcome::Unusable : OpenOutcome::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Waiting for another program's lock is fine once, while opening; saves during play never wait.
    sqlite3_busy_timeout(m_db, kOpenWaitMs);

    // Check before anything writes, so a file moved aside keeps the bytes it had (for support). The full
    // check, not quick_check: only it sees rows out of key order, where a write cannot find the row it
    // replaces and adds a second one for the same key.
    std::string verdict;
    if ((rc = IntegrityVerdict(m_db, verdict)) != SQLITE_OK) return fail(rc);
    bool rebuild = false;
    if (verdict != "ok") {
        // Rows that still read in full are rebuilt into a sound table; anything else is moved aside.
        if (!TreeStillReads(m_db)) {
            error = "integrity check failed: " + verdict;
            return OpenOutcome::Unusable;
        }
        log::Error("Preference file {} failed its integrity check ({}); rebuilding it from the rows it holds",
                   m_file.string(), verdict);
        rebuild = true;
    }

    if ((rc = sqlite::Exec(m_db, kCreateTable)) != SQLITE_OK) return fail(rc);
    m_upsert = std::make_unique<sqlite::Statement>();
    m_delete = std::make_unique<sqlite::Statement>();
    if ((rc = sqlite::Statement::Prepare(m_db, kUpsert, *m_upsert)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite::Statement::Prepare(m_db, kDelete, *m_delete)) != SQLITE_OK) return fail(rc);

    if ((rc = sqlite::Exec(m_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    // A commit reaches the disk before Save() returns: progress survives a crash or power loss.
    if ((rc = sqlite::Exec(m_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    bool duplicates = false;
    OpenOutcome loaded = LoadRows(error, duplicates, into);
    if (loaded != OpenOutcome::Ok) return loaded;
    if (rebuild || duplicates) {
        if ((rc = RebuildTable(into)) != SQLITE_OK) return fail(rc);
        if ((rc = IntegrityVerdict(m_db, verdict)) != SQLITE_OK) return fail(rc);
        if (verdict != "ok") {
            error = "integrity check failed after a rebuild: " + verdict;
            return OpenOutcome::Unusable;
        }
    }
    sqlite3_busy_timeout(m_db, 0);
    return OpenOutcome::Ok;
}

int SqlitePreferenceStore::RebuildTable(const PreferenceMap& values) {
    int rc = sqlite::Exec(m_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = sqlite::Exec(m_db, "DROP TABLE IF EXISTS prefs_rebuilt");
    if (rc == SQLITE_OK) rc = sqlite::Exec(m_db, kCreateRebuiltTable);
    sqlite::Statement insert;
    if (rc == SQLITE_OK) rc = sqlite::Statement::Prepare(m_db, kInsertRebuilt, insert);
    for (auto it = values.Values().begin(); rc == SQLITE_OK && it != values.Values().end(); ++it) {
        insert.Reset();
        BindRow(insert, it->first, it->second);
        rc = insert.Step();
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    insert = sqlite::Statement();
    if (rc == SQLITE_OK) rc = sqlite::Exec(m_db, "DROP TABLE prefs");
    if (rc == SQLITE_OK) rc = sqlite::Exec(m_db, "ALTER TABLE prefs_rebuilt RENAME TO prefs");
    if (rc == SQLITE_OK) rc = sqlite::Exec(m_db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string first = sqlite3_errmsg(m_db);
        sqlite::Exec(m_db, "ROLLBACK");
        log::Error("Preference file {}: rebuilding its table failed ({})", m_file.string(), first);
        return rc;
    }
    // The statements named the old table.
    m_upsert = std::make_unique<sqlite::Statement>();
    m_delete = std::make_unique<sqlite::Statement>();
    if ((rc = sqlite::Statement::Prepare(m_db, kUpsert, *m_upsert)) != SQLITE_OK) return rc;
    return sqlite::Statement::Prepare(m_db, kDelete, *m_delete);
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::LoadRows(std::string& error, bool& duplicates, PreferenceMap& into) {
    sqlite::Statement select;
    int rc = sqlite::Statement::Prepare(m_db, kSelectAll, select);
    int skipped = 0;
    std::string firstSkipped;
    std::set<std::string, std::less<>> seen;
    std::set<std::string, std::less<>> twice;
    while (rc == SQLITE_OK && (rc = select.Step()) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = select.ColumnText(0);
        if (!seen.insert(key).second) twice.insert(key);
        std::optional<PreferenceValue> value = ReadRow(select, 0);
        if (value)
            into.Set(key, std::move(*value));
        else if (skipped++ == 0)
            firstSkipped = key;
    }
    if (rc != SQLITE_DONE) {
        error = Message(m_db, rc);
        return ContentIsBad(rc) ? OpenOutcome::Unusable : OpenOutcome::Unavailable;
    }
    select = sqlite::Statement();
    // A key stored twice comes from a table whose rows were out of order: the lookup by key reaches the
    // row every later write replaced, so that one is the newest; a scan alone may end on the stale one.
    for (const std::string& key : twice) {
        sqlite::Statement lookup;
        if ((rc = sqlite::Statement::Prepare(m_db, kSelectOne, lookup)) != SQLITE_OK) break;
        lookup.BindText(1, key);
        if (lookup.Step() == SQLITE_ROW)
            if (std::optional<PreferenceValue> newest = ReadRow(lookup, 0)) into.Set(key, std::move(*newest));
        log::Error("Preference file {}: key \"{}\" is stored more than once; kept the newest value", m_file.string(),
                   key);
    }
    duplicates = !twice.empty();
    // A hand-edited row should not cost the player the rest of the file.
    if (skipped > 0)
        log::Warning("Preference file {}: ignored {} entr{} with a bad stored value (first key \"{}\")", m_file.string(),
                     skipped, skipped == 1 ? "y" : "ies", firstSkipped);
    return OpenOutcome::Ok;
}

void SqlitePreferenceStore::Close() {
    m_upsert.reset();
    m_delete.reset();
    if (m_db != nullptr) sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqlitePreferenceStore::MoveAside(const std::string& reason, const char* consequence) {
    std::filesystem::path target = m_file;
    target += ".corrupt-" + UtcTimestamp();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = m_file;
        target += ".corrupt-" + UtcTimestamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(m_file, target, ec);
    if (ec) {
        log::Error("Preference file {} is unusable ({}) and could not be moved aside: {}", m_file.string(), reason,
                   ec.message());
        return false;
    }
    // A journal left beside a bad file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = m_file;
        companion += suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::path companionTarget = target;
        companionTarget += suffix;
        std::filesystem::rename(companion, companionTarget, ec);
        if (ec) std::filesystem::remove(companion, ec);
    }
    log::Warning("Preference file {} is unusable ({}); moved it to {} and {}", m_file.string(), reason,
                 target.string(), consequence);
    m_movedAside = target;
    return true;
}

int SqlitePreferenceStore::Commit(std::string& error) {
    // SQLite's own message for the first failure: the ROLLBACK that follows would replace it.
    auto failed = [&](int rc) {
        error = Message(m_db, rc);
        if (sqlite3_get_autocommit(m_db) == 0) sqlite::Exec(m_db, "ROLLBACK");
        return rc;
    };
    int rc = sqlite::Exec(m_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failed(rc);
    if (m_pendingDeleteAll && (rc = sqlite::Exec(m_db, "DELETE FROM prefs")) != SQLITE_OK) return failed(rc);
    for (const auto& [key, value] : m_pending) {
        sqlite::Statement& stmt = value ? *m_upsert : *m_delete;
        stmt.Reset();
        if (value)
            BindRow(stmt, key, *value);
        else
            stmt.BindText(1, key);
        rc = stmt.Step();
        if (rc != SQLITE_DONE) {
            rc = failed(rc);
            stmt.Reset();
            return rc;
        }
        stmt.Reset();
    }
    if ((rc = sqlite::Exec(m_db, "COMMIT")) != SQLITE_OK) return failed(rc);
    return SQLITE_OK;
}

bool SqlitePreferenceStore::Save() { return Attempt(0, true); }

bool SqlitePreferenceStore::Flush() { return Attempt(kFlushWaitMs, false); }

bool SqlitePreferenceStore::ReopenForWriting() {
    // Quietly: the open already said why saving is off, and this runs again and again.
    std::error_code ec;
    if (!std::filesystem::is_directory(m_file.parent_path().empty() ? "." : m_file.parent_path(), ec)) return false;
    std::string error;
    PreferenceMap onDisk;
    if (TryOpen(error, onDisk) == OpenOutcome::Ok && sqlite3_db_readonly(m_db, "main") == 0) {
        log::Info("Preference file {} can be written again; saving is on", m_file.string());
        return true;
    }
    Close();
    return false;
}

bool SqlitePreferenceStore::Attempt(int waitMs, bool honourRetryDelay) {
    if (!HasPendingChanges()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (honourRetryDelay && now < m_nextAttempt) return false;
    if (m_db == nullptr && !ReopenForWriting()) {
        m_nextAttempt = now + kReopenDelay;
        return false;
    }
    sqlite3_busy_timeout(m_db, waitMs);
    std::string error;
    int rc = Commit(error);
    if (rc != SQLITE_OK && ContentIsBad(rc)) {
        // The file went bad under us: start a fresh one and write everything we hold.
        const std::string reason = error;
        Close();
        PreferenceMap scratch;
        if (MoveAside(reason, "writing a fresh one from memory") && TryOpen(error, scratch) == OpenOutcome::Ok) {
            m_pending.clear();
            for (const auto& [key, value] : m_values.Values()) m_pending.emplace(key, value);
            m_pendingDeleteAll = true;
            m_saved.Clear();
            rc = Commit(error);
        } else {
            Close();
            log::Error("Preference file {} cannot be used ({}); saving is off, progress is kept in memory",
                       m_file.string(), error.empty() ? reason : error);
            m_lastError = error.empty() ? reason : error;
            m_nextAttempt = now + kReopenDelay;
            return false;
        }
    }
    if (m_db != nullptr) sqlite3_busy_timeout(m_db, 0);
    if (rc != SQLITE_OK) {
        if (!m_saveFailing || error != m_lastError)
            log::Error("Saving preferences to {} failed ({}); will retry", m_file.string(), error);
        m_saveFailing = true;
        m_lastError = error;
        m_nextAttempt = now + kRetryDelay;
        return false;
    }
    if (m_saveFailing) log::Info("Saving preferences to {} works again", m_file.string());
    m_saveFailing = false;
    m_loadedReadOnly = false;
    m_lastError.clear();
    if (m_pendingDeleteAll) m_saved.Clear();
    for (auto& [key, value] : m_pending) {
        if (value)
            m_saved.Set(key, std::move(*value));
        else
            m_saved.Erase(key);
    }
    m_pending.clear();
    m_pendingDeleteAll = false;
    return true;
}

PreferenceStoreStatus SqlitePreferenceStore::Status() const {
    PreferenceStoreStatus status;
    status.file = m_file.string();
    status.savingOff = m_db == nullptr;
    status.unsavedChanges = m_pending.size() + (m_pendingDeleteAll ? 1 : 0);
    status.error = m_lastError;
    return status;
}

int SqlitePreferenceStore::GetSavedInt(std::string_view key, int defaultValue) const {
    return m_saved.Get(key, defaultValue);
}

void SqlitePreferenceStore::Record(std::string_view key, std::optional<PreferenceValue> value) {
    auto it = m_pending.find(key);
    if (it == m_pending.end())
        m_pending.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const { return m_values.Get(key, defaultValue); }

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    m_values.Set(key, value);
    Record(key, value);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return m_values.Get(key, defaultValue);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    m_values.Set(key, value);
    Record(key, value);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return m_values.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_values.Set(key, std::string(value));
    Record(key, std::string(value));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return m_values.Has(key); }

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    m_values.Erase(key);
    Record(key, std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    m_values.Clear();
    m_pending.clear();
    m_pendingDeleteAll = true;
}

}  // namespace engine
