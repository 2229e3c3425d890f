#pragma once
// An SQLite VFS over the machine's own that fails on request, for tests of the settings store:
// a full disk (writes and truncations fail), an I/O error (writes and syncs fail), a busy lock
// (another process holds the write lock), or a folder that takes no new files. Syncs are skipped
// while no fault is set, so tests that write a lot stay fast; durability has its own tests.
//
//   testing_support::FaultyVfs::instance().set(Fault::Full);   // from now on
//   auto store = engine::SqliteStore::open(path, testing_support::FaultyVfs::name());
//
// It can also kill its own process (SIGKILL) just before the n-th write, sync or truncation of any
// file from then on, so a test in a forked child can stop a process at every point where the file
// on disk changes: kill_before(n), or kill_before(0) to stop counting.

#include <signal.h>
#include <sqlite3.h>

#include <cstring>
#include <new>
#include <string>

namespace testing_support {

enum class Fault { None, Full, IoError, Busy, NoNewFiles };

class FaultyVfs {
public:
    static constexpr const char* kName = "ludo-faulty";

    static FaultyVfs& instance() {
        static FaultyVfs vfs;
        return vfs;
    }
    // The name to open a store with; registers the VFS on first use.
    static const char* name() {
        instance();
        return kName;
    }
    void set(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }
    void kill_before(int n) {
        m_kill_at = n;
        m_changes = 0;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        const char* name;  // SQLite keeps the name it opened with until the file is closed
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f)->real; }
    static Fault now() { return instance().m_fault; }
    // Counts a change of a file, and dies before the one it was told to.
    static void change() {
        FaultyVfs& self = instance();
        if (self.m_kill_at > 0 && ++self.m_changes == self.m_kill_at) raise(SIGKILL);
    }

    FaultyVfs() {
        m_base = sqlite3_vfs_find(nullptr);
        m_vfs = *m_base;
        m_vfs.zName = kName;
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_base->szOsFile;
        m_vfs.pAppData = nullptr;
        m_vfs.xOpen = &open;
        m_vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
            if (now() == Fault::NoNewFiles) return SQLITE_IOERR_DELETE;
            return instance().m_base->xDelete(instance().m_base, name, sync);
        };
        m_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return instance().m_base->xAccess(instance().m_base, name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return instance().m_base->xFullPathname(instance().m_base, name, n, out);
        };
        m_methods = {};
        m_methods.iVersion = 3;
        m_methods.xClose = [](sqlite3_file* f) {
            int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
            return rc;
        };
        m_methods.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), buf, n, at);
        };
        m_methods.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            change();
            if (now() == Fault::Full) return SQLITE_FULL;
            if (now() == Fault::IoError) return SQLITE_IOERR_WRITE;
            return real(f)->pMethods->xWrite(real(f), buf, n, at);
        };
        m_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            change();
            if (now() == Fault::Full || now() == Fault::IoError) return SQLITE_IOERR_TRUNCATE;
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        m_methods.xSync = [](sqlite3_file*, int) {
            change();
            return now() == Fault::IoError ? SQLITE_IOERR_FSYNC : SQLITE_OK;
        };
        m_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        m_methods.xLock = [](sqlite3_file* f, int level) {
            if (now() == Fault::Busy && level >= SQLITE_LOCK_RESERVED) return SQLITE_BUSY;
            return real(f)->pMethods->xLock(real(f), level);
        };
        m_methods.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        m_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m_methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        m_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            // A full disk cannot grow the WAL's shared-memory file either.
            if (now() == Fault::Full && extend) return SQLITE_IOERR_SHMSIZE;
            // A folder that takes no new files cannot have a shared-memory file it lacks.
            if (now() == Fault::NoNewFiles && of(f)->name) {
                int exists = 0;
                std::string shm = std::string(of(f)->name) + "-shm";
                instance().m_base->xAccess(instance().m_base, shm.c_str(), SQLITE_ACCESS_EXISTS, &exists);
                if (!exists) return SQLITE_CANTOPEN;
            }
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        m_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            // Slot 0 of the WAL's locks is its write lock.
            if (now() == Fault::Busy && offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
                return SQLITE_BUSY;
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        m_methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m_methods.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        m_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            *out = nullptr;  // no memory-mapped reads: every read goes through xRead
            return SQLITE_OK;
        };
        m_methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        sqlite3_vfs_register(&m_vfs, 0);
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
        FaultyVfs& self = instance();
        File* file = of(f);
        file->base.pMethods = nullptr;
        file->name = name;
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        std::memset(file->real, 0, self.m_base->szOsFile);
        if (self.m_fault == Fault::NoNewFiles && name && (flags & SQLITE_OPEN_CREATE)) {
            int exists = 0;
            self.m_base->xAccess(self.m_base, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return SQLITE_CANTOPEN;
        }
        int rc = self.m_base->xOpen(self.m_base, name, file->real, flags, out_flags);
        if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = &self.m_methods;
        return rc;
    }

    sqlite3_vfs* m_base = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    Fault m_fault = Fault::None;
    int m_kill_at = 0;
    int m_changes = 0;
};

}  // namespace testing_support
