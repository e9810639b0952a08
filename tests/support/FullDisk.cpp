/*
 * Puts a thin layer between SQLite and its default file system, registered as the new default
 * while a FullDisk object lives. Each file call is handed on to the real layer, but writes can be
 * refused as on a full disk, and the process can be ended at a chosen write or sync to imitate a
 * crash. The settings are global and act on all files opened through the layer, so a database has
 * to be opened after the object is made.
 */
#include "tests/support/FullDisk.h"

#include <atomic>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_full{false};
std::atomic<bool> g_exitAtSuperJournalSync{false};
std::atomic<int> g_exitBeforeWrite{0};
std::atomic<int> g_writes{0};

// With a limit of 3, two changes go through and the process ends before the third. _exit runs no
// destructors, so SQLite gets no chance to roll back or remove its journal.
void CountWrite() {
    if (g_exitBeforeWrite > 0 && ++g_writes >= g_exitBeforeWrite) _exit(0);
}
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// Our file, followed in the same allocation by the real layer's.
struct File {
    // Has to stay first: SQLite hands over a sqlite3_file pointer that is cast back to File.
    sqlite3_file base;
    int flags;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    CountWrite();
    // Only growth is refused. In a file of 4096 bytes, 4096 bytes at offset 0 are still written,
    // while the same at offset 4096 would end at 8192 and gives SQLITE_FULL.
    if (g_full) {
        sqlite3_int64 size = 0;
        const int rc = Real(f)->pMethods->xFileSize(Real(f), &size);
        if (rc != SQLITE_OK) return rc;
        if (offset + amount > size) return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    CountWrite();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    CountWrite();
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    // The exit comes after the real sync, so the super-journal, used when one transaction spans
    // several databases, is already on disk.
    if (g_exitAtSuperJournalSync && (reinterpret_cast<File*>(f)->flags & SQLITE_OPEN_SUPER_JOURNAL)) _exit(0);
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The real layer is given g_real, not this layer's own structure, and its part of the allocation.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    f->pMethods = nullptr;
    reinterpret_cast<File*>(f)->flags = flags;
    const int rc = g_real->xOpen(g_real, name, Real(f), flags, outFlags);
    // Without methods the real layer has nothing to close, and neither have we.
    if (Real(f)->pMethods) f->pMethods = &g_methods;
    return rc;
}

// Counted as a write because, with a rollback journal that is deleted, removing it is what commits
// the transaction.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    CountWrite();
    return g_real->xDelete(g_real, name, syncDir);
}

} // namespace

FullDisk::FullDisk() {
    g_full = false;
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) std::abort();
    // Starts from a copy, so the entries not replaced below remain the real layer's.
    g_vfs = *g_real;
    g_vfs.zName = "qx_full_disk";
    // SQLite allocates this many bytes per file, enough for File and the real layer's data that
    // Real() finds behind it.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    // Version 3 announces the shared-memory and fetch methods, so the real layer has to provide
    // them as well.
    g_methods = sqlite3_io_methods{3,         Close,       Read,     Write,      Truncate,
                                   Sync,      FileSize,    Lock,     Unlock,     CheckReservedLock,
                                   FileControl, SectorSize, DeviceCharacteristics, ShmMap,
                                   ShmLock,   ShmBarrier,  ShmUnmap, Fetch,      Unfetch};
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) std::abort();
}

// Registering the real layer again with 1 makes it the default for later connections.
FullDisk::~FullDisk() {
    g_full = false;
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
}

void FullDisk::ExitAtSuperJournalSync() {
    g_exitAtSuperJournalSync = true;
}

// Counting restarts here, so 1 ends the process at the very next write, truncate, sync or delete;
// 0 turns it off.
void FullDisk::ExitBeforeWrite(int n) {
    g_writes = 0;
    g_exitBeforeWrite = n;
}

void FullDisk::Fill() {
    g_full = true;
}

void FullDisk::Free() {
    g_full = false;
}
