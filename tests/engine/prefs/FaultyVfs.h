#pragma once
// A SQLite VFS over the default one that fails on demand the way a real system does: a read-only file
// opens read-only, a read-only directory refuses new files, a full disk refuses writes and the growth
// of the shared-memory file. The files themselves are real; tests run as root, where permissions alone
// would not fail anything.
#include <sqlite3.h>

namespace engine::testing_support {

struct StoreFaults {
    bool readOnlyFile = false;       // the store file opens read-only
    bool readOnlyDirectory = false;  // no new file can be created beside it
    bool diskFull = false;           // every write and every shared-memory growth fails
};

class FaultyVfs {
public:
    static constexpr const char* kName = "dorvane-faulty";
    // Registers the VFS once (not as the default); the faults apply to every file opened through it.
    static StoreFaults& Faults();
};

}  // namespace engine::testing_support
