/*
 * Wraps SQLite's default VFS in a table of forwarding functions, so tests can turn on faults while
 * SQLite still works on real files. Register fills two tables: g_vfs for calls on the file system
 * and g_methods for calls on an open file. Open sets up a FaultyFile around the real handle, and
 * later calls reach that handle through RealOf. Open, Write, ShmMap and Delete look at g_faults
 * first and can refuse a call before the real VFS sees it.
 */
#include "tests/engine/prefs/FaultyVfs.h"

#include <string>
#include <sys/stat.h>

namespace engine::testing_support {
namespace {

// Read at the moment of each call, so a fault set after a file was opened still applies to that
// file.
StoreFaults g_faults;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// `base` must stay first: SQLite passes the file around as a sqlite3_file*, and the casts back to
// FaultyFile rely on both having the same address.
struct FaultyFile {
    sqlite3_file base;
    const char* name;    // SQLite keeps it alive while the file is open
    sqlite3_file* real;  // follows this struct in the same allocation
};

// The real VFS must get itself as the first argument, not g_vfs, since its functions expect their
// own data there.
sqlite3_vfs* Real() { return static_cast<sqlite3_vfs*>(g_vfs.pAppData); }
sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }

int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return RealOf(f)->pMethods->xRead(RealOf(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before forwarding, so a failed write leaves the real file as it was. Truncate and
    // Sync still go through.
    if (g_faults.diskFull) return SQLITE_FULL;
    return RealOf(f)->pMethods->xWrite(RealOf(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealOf(f)->pMethods->xTruncate(RealOf(f), size); }
int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
bool Exists(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0;
}

// Only a missing file triggers a fault: for "prefs.sqlite" the check looks for "prefs.sqlite-shm",
// and once that exists the call is forwarded whatever g_faults says. With both faults set, the
// directory's error wins.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    // The shared-memory file is made beside the store on first use: a read-only directory cannot hold
    // it, and a full disk cannot grow it.
    const char* name = reinterpret_cast<FaultyFile*>(f)->name;
    if (name != nullptr && !Exists(std::string(name) + "-shm")) {
        if (g_faults.readOnlyDirectory) return SQLITE_CANTOPEN;
        if (g_faults.diskFull) return SQLITE_IOERR_SHMSIZE;
    }
    return RealOf(f)->pMethods->xShmMap(RealOf(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // `faulty + 1` is the first byte after the struct. Register asks SQLite for enough room there
    // to hold the real VFS's own file object.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // Journals and temporary files get a null name, which makes ShmMap skip its check for them.
    faulty->name = (flags & SQLITE_OPEN_MAIN_DB) ? name : nullptr;
    // SQLite calls xClose on a file whose pMethods is set even when the open failed, so this must
    // be null before the early return below.
    file->pMethods = nullptr;
    // An existing file still opens in a read-only directory; only an open that would create one is
    // refused.
    if (g_faults.readOnlyDirectory && (flags & SQLITE_OPEN_CREATE) && name != nullptr &&
        !Exists(name))
        return SQLITE_CANTOPEN;
    if (g_faults.readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        // What the unix VFS does when the file refuses writing: open it read-only and say so.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = Real()->xOpen(Real(), name, faulty->real, flags, outFlags);
    // The wrapper's table goes in only if the real open left a file to close; otherwise Close
    // would call through a null table.
    if (faulty->real->pMethods != nullptr) file->pMethods = &g_methods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    // Removing a file changes its directory, so a read-only directory refuses that as well as
    // creation.
    if (g_faults.readOnlyDirectory) return SQLITE_IOERR_DELETE;
    return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return Real()->xAccess(Real(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Real()->xDlError(Real(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return Real()->xDlSym(Real(), handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { Real()->xDlClose(Real(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); }
int Sleep(sqlite3_vfs*, int micros) { return Real()->xSleep(Real(), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return Real()->xGetLastError(Real(), size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); }

void Register() {
    // A null name asks for the default VFS. It is looked up before g_vfs is registered and becomes
    // the one wrapped.
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    // Version 2 tells SQLite that xCurrentTimeInt64 is present. Version 3 would promise
    // system-call hooks that this table does not fill.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
    g_vfs.mxPathname = real->mxPathname;
    g_vfs.zName = FaultyVfs::kName;
    g_vfs.pAppData = real;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    g_methods = sqlite3_io_methods{};
    // Version 2 adds the shared-memory methods that WAL mode needs, and version 3 adds xFetch and
    // xUnfetch, so all of them have to be filled below.
    g_methods.iVersion = 3;
    g_methods.xClose = Close;
    g_methods.xRead = Read;
    g_methods.xWrite = Write;
    g_methods.xTruncate = Truncate;
    g_methods.xSync = Sync;
    g_methods.xFileSize = FileSize;
    g_methods.xLock = Lock;
    g_methods.xUnlock = Unlock;
    g_methods.xCheckReservedLock = CheckReservedLock;
    g_methods.xFileControl = FileControl;
    g_methods.xSectorSize = SectorSize;
    g_methods.xDeviceCharacteristics = DeviceCharacteristics;
    g_methods.xShmMap = ShmMap;
    g_methods.xShmLock = ShmLock;
    g_methods.xShmBarrier = ShmBarrier;
    g_methods.xShmUnmap = ShmUnmap;
    g_methods.xFetch = Fetch;
    g_methods.xUnfetch = Unfetch;
    // SQLite keeps the pointer, so g_vfs has to live as long as the process. The 0 leaves the
    // default VFS in place for connections that do not name this one.
    sqlite3_vfs_register(&g_vfs, 0);
}

}  // namespace

StoreFaults& FaultyVfs::Faults() {
    // The static's initializer runs once, on the first call. Faults() therefore has to be called
    // before a store is opened with kName, or SQLite will not know that name.
    static const bool registered = (Register(), true);
    (void)registered;
    return g_faults;
}

}  // namespace engine::testing_support
