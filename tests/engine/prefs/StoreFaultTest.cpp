// The store under the faults a player's machine has: a read-only file or directory, a full disk, a
// file locked by another program. Each runs against a real SQLite file; the faults come through a VFS
// (see FaultyVfs.h) or, for the lock, a second real connection.
#include "engine/base/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

namespace engine {
namespace {

using testing_support::FaultyVfs;
using testing_support::StoreFaults;
using testing_support::TempDirectory;

constexpr const char* kKey = "TotalLevelCompletedKey";

// The mission count as the file holds it, read from outside.
int CountOnDisk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'TotalLevelCompletedKey'", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Another program holding the write lock.
class Locker {
public:
    explicit Locker(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Locker() { Release(); }
    void Release() {
        if (m_db == nullptr) return;
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

struct StoreFaultCase {
    const char* name;
    StoreFaults atOpen;      // faults present when the store opens
    StoreFaults whileOpen;   // faults that start after it opened
    bool locked;             // another program holds the write lock after the open
    bool savingOff;          // the store opens read-only: saving is off from the start
    const char* reason;      // SQLite's first error, as logged and reported
};

class StoreFault : public ::testing::TestWithParam<StoreFaultCase> {
protected:
    void SetUp() override {
        FaultyVfs::Faults() = {};
        SqlitePreferenceStore store(File(), FaultyVfs::kName);
        store.SetInt(kKey, 1);
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override { FaultyVfs::Faults() = {}; }
    std::filesystem::path File() const { return dir.Path() / "prefs.sqlite"; }
    TempDirectory dir;
};

TEST_P(StoreFault, KeepsProgressSaysWhatTheFileHoldsAndRetriesUntilTheWriteLands) {
    const StoreFaultCase& fault = GetParam();
    LogCapture capture;
    FaultyVfs::Faults() = fault.atOpen;
    SqlitePreferenceStore store(File(), FaultyVfs::kName);
    EXPECT_EQ(store.GetInt(kKey), 1) << "the progress on disk is loaded";
    EXPECT_EQ(store.Status().savingOff, fault.savingOff);
    if (fault.savingOff) {
        EXPECT_TRUE(capture.Contains("saving is off", LogLevel::Warning));
    }
    std::optional<Locker> locker;
    if (fault.locked) locker.emplace(File());
    if (!fault.savingOff) FaultyVfs::Faults() = fault.whileOpen;

    store.SetInt(kKey, 2);  // the player completes a mission
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save()) << "a retry within the delay does not touch the file";
    const PreferenceStoreStatus status = store.Status();
    EXPECT_EQ(status.unsavedChanges, 1u);
    EXPECT_NE(status.error.find(fault.reason), std::string::npos) << status.error;
    EXPECT_EQ(store.GetInt(kKey), 2);
    EXPECT_EQ(store.GetSavedInt(kKey), 1) << "what the file holds, for the report";
    EXPECT_EQ(CountOnDisk(File()), 1);
    if (!fault.savingOff) {
        EXPECT_TRUE(capture.Contains(fault.reason, LogLevel::Error));
    }
    EXPECT_FALSE(capture.Contains("not an error"));
    EXPECT_FALSE(capture.Contains("no transaction is active"));

    // The fault goes away: the change that waited is written, nothing was dropped.
    FaultyVfs::Faults() = {};
    locker.reset();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Status().unsavedChanges, 0u);
    EXPECT_TRUE(store.Status().error.empty());
    EXPECT_FALSE(store.Status().savingOff);
    EXPECT_EQ(store.GetSavedInt(kKey), 2);
    EXPECT_EQ(CountOnDisk(File()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFault,
    ::testing::Values(
        StoreFaultCase{"ReadOnlyFile", {.readOnlyFile = true}, {}, false, true, "read-only"},
        StoreFaultCase{"ReadOnlyDirectory", {.readOnlyDirectory = true}, {}, false, true, "unable to open"},
        StoreFaultCase{"FullDiskAtOpen", {.diskFull = true}, {}, false, true, "disk I/O error"},
        StoreFaultCase{"FullDiskWhileSaving", {}, {.diskFull = true}, false, false, "database or disk is full"},
        StoreFaultCase{"Locked", {}, {}, true, false, "database is locked"}),
    [](const ::testing::TestParamInfo<StoreFaultCase>& param) { return std::string(param.param.name); });

TEST(StoreFaultLock, FlushWaitsOnceForALockReleasedMeanwhile) {
    TempDirectory dir;
    const auto file = dir.Path() / "prefs.sqlite";
    SqlitePreferenceStore store(file);
    store.SetInt(kKey, 1);
    ASSERT_TRUE(store.Save());
    Locker locker(file);
    store.SetInt(kKey, 2);
    EXPECT_FALSE(store.Save()) << "a frame's save does not wait for the lock";
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        locker.Release();
    });
    EXPECT_TRUE(store.Flush());
    release.join();
    EXPECT_EQ(CountOnDisk(file), 2);
}

}  // namespace
}  // namespace engine
