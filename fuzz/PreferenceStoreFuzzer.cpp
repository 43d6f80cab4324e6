// The preference store opening any bytes as its file: it never crashes, and a save it reports as made
// is what the next open reads, with one row per key.
#include "engine/prefs/SqlitePreferenceStore.h"
#include "fuzz/FuzzSupport.h"

#include <sqlite3.h>

namespace {

constexpr const char* kKey = "TotalLevelCompletedKey";

// Rows for `key` as a full scan sees them (a lookup by key would find at most one).
int RowsFor(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs NOT INDEXED WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) rows = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (dorvane_fuzz::QuietLogs(), true);
    (void)quiet;
    const std::filesystem::path dir = dorvane_fuzz::ScratchDirectory() / "prefs";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const std::filesystem::path file = dir / engine::SqlitePreferenceStore::kFileName;
    dorvane_fuzz::WriteFile(file, dorvane_fuzz::AsText(data, size));

    int next = 1;
    bool saved = false;
    {
        engine::SqlitePreferenceStore store(file);
        next = store.GetInt(kKey, 0) == 1000 ? 1 : store.GetInt(kKey, 0) + 1;
        (void)store.GetString("EquippedCharacterKey");
        (void)store.GetFloat("camera_interpolation_speed_key");
        store.SetInt(kKey, next);
        saved = store.Save();
    }
    if (saved) {
        engine::SqlitePreferenceStore reopened(file);
        if (reopened.GetInt(kKey, -1) != next)
            dorvane_fuzz::Broken("a saved count reads back as " + std::to_string(reopened.GetInt(kKey, -1)) + ", not " +
                                 std::to_string(next));
        if (RowsFor(file, kKey) != 1) dorvane_fuzz::Broken("the saved key has " + std::to_string(RowsFor(file, kKey)) + " rows");
    }
    return 0;
}
