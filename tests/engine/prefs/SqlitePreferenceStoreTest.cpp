/*
 * Runs the SQLite store on real files in a temporary directory and checks what survives a reopen,
 * a killed process, a damaged file or rows out of key order. Many tests save and close a store,
 * change its file with the helpers below, then open it again and look at the values, the log and
 * the files left behind. A store holds changes in memory until Save or its destructor writes them,
 * so the inner scopes matter: they end one store before the next step touches the file.
 */
#include "engine/base/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

namespace engine {
namespace {

using testing_support::TempDirectory;

// Binary mode and iterators keep zero bytes. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// caller's next step.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs raw SQL on a store file from outside, as a hand edit or another program would.
void RawSql(const std::filesystem::path& file, const char* sql) {
    // ASSERT_EQ works only in a function that returns void, and it leaves just this function: the
    // calling test goes on after a failure here.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Leaves out the -wal and -shm files moved along with a database, so one spoiled store counts as
// one file.
std::vector<std::filesystem::path> MovedAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-") &&
            !entry.path().filename().string().ends_with("-wal") && !entry.path().filename().string().ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

// Every row as a full scan reads it (a lookup by key would find only one of two rows for a key).
std::vector<std::pair<std::string, std::int64_t>> ScannedIntRows(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    sqlite3* db = nullptr;
    // EXPECT and not ASSERT, because this function returns a value.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs NOT INDEXED", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_int64(stmt, 1));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// SQLite calls the lambda once per result row and the texts are joined. A sound file gives the
// single row "ok", so any other result means a problem was found.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string verdict;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            // Zero tells sqlite3_exec to go on; any other value would stop it at the first row.
            return 0;
        },
        &verdict, nullptr);
    sqlite3_close(db);
    return verdict;
}

// A store whose two rows sit out of key order: it passes quick_check, and a write by key misses the
// row it should replace. Made by swapping the first letters of two keys of the same length in place.
void WriteOutOfOrderStore(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    // The DELETE journal mode keeps the rows in the main file instead of a -wal file, so the byte
    // search below can find them.
    RawSql(file,
           "PRAGMA journal_mode=DELETE;"
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO prefs VALUES ('TotalLevelCompletedKey', 0, 3), ('ZotalLevelCompletedKey', 0, 7);");
    std::string bytes = ReadBytes(file);
    const auto first = bytes.find("TotalLevelCompletedKey");
    const auto second = bytes.find("ZotalLevelCompletedKey");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // The values stay where they are: the first row, with 3, now reads "ZotalLevelCompletedKey"
    // and the second, with 7, reads "TotalLevelCompletedKey". Z now comes before T, and as the
    // lengths are equal nothing else in the file shifts.
    std::swap(bytes[first], bytes[second]);
    WriteBytes(file, bytes);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string quick;
    sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &quick, nullptr);
    sqlite3_close(db);
    // Both checks guard the tests that use this file: it has to look fine to the quick check and
    // still fail the full one.
    ASSERT_EQ(quick, "ok") << "the crafted file must pass the quick check";
    ASSERT_NE(IntegrityCheck(file), "ok");
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Has to match the file name that OpenInDirectory uses, since the helpers change the file
    // through this path.
    std::filesystem::path File() const { return dir.Path() / "prefs.sqlite"; }
    // Each call makes a separate store on the same file, so a second call while the first store
    // lives shows what the file itself holds.
    std::unique_ptr<SqlitePreferenceStore> Open() const { return SqlitePreferenceStore::OpenInDirectory(dir.Path()); }
    TempDirectory dir;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("TotalLevelCompletedKey", 14);
        store->SetFloat("camera_interpolation_speed_key", 12.5f);
        // The explicit length keeps the zero byte, where a plain literal would stop after 19
        // characters. The 25 bytes are 19 of JSON, the zero, 4 of "tail" and the literal's own
        // closing zero.
        store->SetString("rifle_AttachmentUnlocksStr", std::string("{\"Items\":[\"scope\"]}\0tail", 25));
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Save());
        // The key was already saved, so this delete has to remove a row from the file and not just
        // cancel a pending set.
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalLevelCompletedKey"), 14);
    EXPECT_FLOAT_EQ(store->GetFloat("camera_interpolation_speed_key"), 12.5f);
    // The row's type is read back too: a float still does not answer as an int after a reopen.
    EXPECT_EQ(store->GetInt("camera_interpolation_speed_key", -1), -1);
    EXPECT_EQ(store->GetString("rifle_AttachmentUnlocksStr"), std::string("{\"Items\":[\"scope\"]}\0tail", 25));
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->MovedAsideFile().has_value());
}

TEST_F(SqlitePreferenceStoreTest, ChangesReachTheFileOnlyOnSave) {
    auto writer = Open();
    writer->SetInt("a", 1);
    writer->DeleteAll();
    writer->SetInt("b", 2);
    EXPECT_TRUE(writer->HasPendingChanges());
    // A second store reads the file while the first still holds its changes, so it must not see
    // "b" yet.
    EXPECT_FALSE(Open()->HasKey("b"));

    ASSERT_TRUE(writer->Save());
    EXPECT_FALSE(writer->HasPendingChanges());
    auto reader = Open();
    EXPECT_EQ(reader->GetInt("b"), 2);
    EXPECT_FALSE(reader->HasKey("a"));
    EXPECT_TRUE(writer->Save());  // nothing pending: still fine
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllThenSetCommitsInOrder) {
    {
        auto store = Open();
        store->SetInt("old", 1);
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Save());
        // The clear has to be written before the set that follows it. The other way round "kept"
        // would be lost, and without the clear "old" would come back.
        store->DeleteAll();
        store->SetInt("kept", 5);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_EQ(store->GetInt("kept"), 5);
}

TEST_F(SqlitePreferenceStoreTest, ASavedValueSurvivesTheProcessBeingKilled) {
    // No store is open at this point, because an SQLite connection must not be carried across a
    // fork. The child opens its own.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        store->SetInt("TotalLevelCompletedKey", 31);
        store->SetString("EquippedCharacterKey", "Vera");
        // _exit ends the child without running destructors or the rest of the test program. Code 3
        // means the save failed, and 4 below means the kill did not work.
        if (!store->Save()) _exit(3);
        store->SetInt("unsaved", 1);  // set but never saved: lost with the process
        // SIGKILL cannot be caught, so the store's destructor does not run. It would otherwise
        // commit "unsaved" and hide the difference this test is about.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that exited by itself is a failure, and the message shows its code, such as 3 for a
    // failed save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalLevelCompletedKey"), 31);
    EXPECT_EQ(store->GetString("EquippedCharacterKey"), "Vera");
    EXPECT_FALSE(store->HasKey("unsaved"));
}

struct CorruptCase {
    const char* name;
    // Spoils the file at `file` (which holds a saved store).
    void (*spoil)(const std::filesystem::path& file);
};

// Takes File(), Open() and the directory from the plain fixture and adds the parameter, so the
// corrupt cases and the other tests work on the same kind of store.
class CorruptPreferenceFile : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferenceFile, IsMovedAsideWithOneWarningAndDefaultsAreUsed) {
    {
        // 400 values of 100 bytes are 40,000 bytes before keys and overhead, about ten pages of
        // 4096 bytes or more.
        auto store = Open();
        // Enough rows to span many pages, so a cut lands inside the tree.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
        ASSERT_TRUE(store->Save());
    }
    GetParam().spoil(File());
    // Taken before the reopen, so the comparison below shows that opening the store did not alter
    // the bad file.
    std::string spoiled = ReadBytes(File());

    LogCapture capture;
    auto store = Open();
    EXPECT_EQ(store->GetString("key1", "default"), "default");
    EXPECT_EQ(store->GetInt("TotalLevelCompletedKey", 0), 0);

    auto moved = MovedAsideFiles(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(store->MovedAsideFile(), moved[0]);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary content.
    EXPECT_TRUE(ReadBytes(moved[0]) == spoiled) << "the bad file is kept as it was, for support";
    int warnings = 0;
    // Counts errors as well as warnings, so a second message at either level fails the test.
    for (const LogLine& line : capture.Lines())
        if (line.level >= LogLevel::Warning) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(capture.Contains(File().string(), LogLevel::Warning));
    EXPECT_TRUE(capture.Contains(moved[0].filename().string(), LogLevel::Warning));

    // The fresh file works and persists.
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("TotalLevelCompletedKey", 2);
    ASSERT_TRUE(store->Save());
    // Closes the store first, so the value below must come from the new file.
    store.reset();
    EXPECT_EQ(Open()->GetInt("TotalLevelCompletedKey"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptPreferenceFile,
    ::testing::Values(
        CorruptCase{"RandomBytes",
                    [](const std::filesystem::path& file) {
                        // The fixed seed gives the same bytes on every run, so a failure can be
                        // repeated.
                        std::mt19937 gen(7);
                        std::string bytes(8192, '\0');
                        for (char& c : bytes) c = static_cast<char>(gen());
                        WriteBytes(file, bytes);
                    }},
        CorruptCase{"TruncatedDatabase",
                    [](const std::filesystem::path& file) {
                        // The 123 extra bytes make the cut fall inside a page: a file of 49152
                        // bytes becomes 24699, which is six whole pages and 123 bytes.
                        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 123);
                    }},
        CorruptCase{"HeaderOnly", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 60); }},
        CorruptCase{"BadHeader",
                    [](const std::filesystem::path& file) {
                        std::string bytes = ReadBytes(file);
                        // An SQLite file starts with a fixed 16-byte signature. The new text is
                        // also 16 bytes, so only the signature is wrong and the pages keep their
                        // place.
                        bytes.replace(0, 16, "Not a database!!");
                        WriteBytes(file, bytes);
                    }},
        CorruptCase{"SmashedPages",
                    [](const std::filesystem::path& file) {
                        std::string bytes = ReadBytes(file);
                        // Starts at 4104, in the second page, and goes on at 8200 and so on, so
                        // the first page with the header and schema stays intact. Skipping 8 bytes
                        // leaves the start of each page's header and overwrites what follows it,
                        // such as a leaf's cell pointers.
                        for (std::size_t i = 4096 + 8; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xff');
                        WriteBytes(file, bytes);
                    }},
        CorruptCase{"ForeignSchema",
                    [](const std::filesystem::path& file) {
                        // This file is a valid database with a table of the right name but other
                        // columns, so only a look at the schema can reject it.
                        std::filesystem::remove(file);
                        RawSql(file, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');");
                    }}),
    [](const ::testing::TestParamInfo<CorruptCase>& param) { return std::string(param.param.name); });

TEST_F(SqlitePreferenceStoreTest, ABadRowIsSkippedAndTheRestKept) {
    {
        auto store = Open();
        store->SetInt("good", 4);
        ASSERT_TRUE(store->Save());
    }
    // Two rows SQLite accepts but the store cannot use: type 9 is not one it knows, and
    // 99999999999 is above 2147483647, the largest int. Both are counted in the one warning
    // checked below.
    RawSql(File(), "INSERT INTO prefs VALUES ('typo', 9, 1); INSERT INTO prefs VALUES ('huge', 0, 99999999999);");
    LogCapture capture;
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 4);
    EXPECT_FALSE(store->HasKey("typo"));
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_TRUE(MovedAsideFiles(dir.Path()).empty());
    EXPECT_TRUE(capture.Contains("ignored 2 entries", LogLevel::Warning));
}

TEST_F(SqlitePreferenceStoreTest, HostileKeysAndValuesAreStoredVerbatim) {
    // Covers SQL quoting, a parameter mark, LIKE wildcards, multi-byte text, an empty key, a zero
    // byte and a long key. The length 10 is 3 for "nul", 1 for the zero and 6 for "inside".
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "?1",
        "%_*",
        "Ключ_unlocked",
        "武器_Level",
        "🔫_buyState",
        "",
        std::string("nul\0inside", 10),
        std::string(5000, 'k'),
    };
    {
        auto store = Open();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Each key gets its own number, for example 100 for "it's" and 104 for "?1", so two
            // keys that were mixed up would show.
            store->SetInt(keys[i], static_cast<int>(i) + 100);
            store->SetString(keys[i] + "/text", keys[i]);
        }
        store->SetInt("bystander", 1);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100);
        EXPECT_EQ(store->GetString(keys[i] + "/text"), keys[i]);
    }
    // "it" would exist if a key were cut at its quote, and "nul" if one were cut at its zero byte.
    EXPECT_FALSE(store->HasKey("it"));
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_EQ(store->GetInt("bystander"), 1);
}

TEST_F(SqlitePreferenceStoreTest, AnUnusableDirectoryKeepsProgressInMemory) {
    // A plain file in the path stops the directory from being created even for root, whom
    // permissions would not stop.
    WriteBytes(dir.Path() / "blocked", "a file where the directory should be");
    LogCapture capture;
    auto store = SqlitePreferenceStore::OpenInDirectory(dir.Path() / "blocked" / "dorvane");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(capture.Contains("in memory only", LogLevel::Error));
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    // The value can be read back, but Save still reports failure because nothing reached a file.
    EXPECT_FALSE(store->Save());
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingDirectories) {
    // None of the three levels exists yet, so the store has to create the whole chain.
    auto nested = dir.Path() / "x" / "y" / "dorvane";
    {
        auto store = SqlitePreferenceStore::OpenInDirectory(nested);
        store->SetInt("a", 1);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite"));
    EXPECT_EQ(SqlitePreferenceStore::OpenInDirectory(nested)->GetInt("a"), 1);
}

TEST_F(SqlitePreferenceStoreTest, AFileSpoiledWhileOpenIsReplacedWithEverythingHeld) {
    auto store = Open();
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Save());
    // Another program scribbles over the file and its journal.
    WriteBytes(File(), std::string(8192, 'z'));
    WriteBytes(dir.Path() / "prefs.sqlite-wal", std::string(8192, 'z'));
    WriteBytes(dir.Path() / "prefs.sqlite-shm", std::string(32768, '\0'));
    LogCapture capture;
    store->SetInt("new", 2);
    // "kept" was saved earlier and is no longer pending, so the new file can only get it if the
    // store writes all the values it holds and not just the latest change.
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->MovedAsideFile().has_value());
    EXPECT_TRUE(capture.Contains("unusable", LogLevel::Warning));
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("kept"), 1);
    EXPECT_EQ(reopened->GetInt("new"), 2);
}

TEST_F(SqlitePreferenceStoreTest, RowsOutOfKeyOrderAreRebuiltSoProgressIsNotLost) {
    WriteOutOfOrderStore(File());
    LogCapture capture;
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->MovedAsideFile().has_value());
        // The helper swapped the keys and left the values, so this key now reads 7 and the other
        // 3. The file is not moved aside, as its rows can still be read.
        EXPECT_EQ(store->GetInt("TotalLevelCompletedKey"), 7);
        EXPECT_EQ(store->GetInt("ZotalLevelCompletedKey"), 3);
        EXPECT_TRUE(capture.Contains("integrity check", LogLevel::Error));
        // Three runs in a row, each completing one more mission: each must see the last one's count.
        store->SetInt("TotalLevelCompletedKey", 8);
        ASSERT_TRUE(store->Save());
    }
    // Run 9 expects 8 and writes 9, then run 10 expects 9 and writes 10. If the rows were still
    // out of order, a write by key could miss its row and a later run would load an old count.
    for (int run = 9; run <= 10; ++run) {
        auto store = Open();
        EXPECT_EQ(store->GetInt("TotalLevelCompletedKey"), run - 1);
        store->SetInt("TotalLevelCompletedKey", run);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(IntegrityCheck(File()), "ok");
    const auto rows = ScannedIntRows(File());
    // Exactly two rows in key order: no save has added a second row for the same key.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{{"TotalLevelCompletedKey", 10},
                                                                        {"ZotalLevelCompletedKey", 3}}));
}

TEST_F(SqlitePreferenceStoreTest, AKeyStoredTwiceLoadsItsNewestValueAsAnErrorAndLeavesOneRow) {
    WriteOutOfOrderStore(File());
    // What an older build did to such a file: the replace missed the row and added a second one.
    RawSql(File(), "INSERT OR REPLACE INTO prefs VALUES ('TotalLevelCompletedKey', 0, 4)");
    // The file now holds 4 and the older 7 under one key, plus the other key's 3. The check makes
    // sure the insert really added a row.
    ASSERT_EQ(ScannedIntRows(File()).size(), 3u);
    LogCapture capture;
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("TotalLevelCompletedKey"), 4);
        EXPECT_TRUE(capture.Contains("\"TotalLevelCompletedKey\" is stored more than once", LogLevel::Error));
    }
    // Checked after the store has closed, so it covers the file as it was left: the 7 is gone and
    // one row with 4 remains.
    EXPECT_EQ(IntegrityCheck(File()), "ok");
    const auto rows = ScannedIntRows(File());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{{"TotalLevelCompletedKey", 4},
                                                                        {"ZotalLevelCompletedKey", 3}}));
}

TEST_F(SqlitePreferenceStoreTest, DestructionCommitsPendingChanges) {
    // The temporary store is destroyed at the end of this statement without a Save, so its
    // destructor has to write the 8 that the next line reads.
    Open()->SetInt("a", 8);
    EXPECT_EQ(Open()->GetInt("a"), 8);
}

}  // namespace
}  // namespace engine
