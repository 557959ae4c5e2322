/*
 * Puts a layer between SQLite and its default file layer that can make reads and writes fail on
 * demand. While a FaultyFileLayer lives, its VFS is SQLite's default, so files opened without
 * naming another VFS pass through Open, which pairs each with a file of the inner layer. Read and
 * Write count the call and ask a countdown for a fault before they forward it; the other file
 * methods pass calls on, except that memory mapping is declined. Countdowns and counters sit in
 * one global State, so connections must be closed before the layer is destroyed.
 */
#include "platform/storage/FaultyFileLayer.hpp"

#include <cstring>
#include <stdexcept>

namespace TestSupport {

namespace {

// One countdown to a fault: -1 is never.
struct Countdown {
  // Calls still to let through; at 0 the next one fails.
  int left = -1;
  bool once = false;
  int code = SQLITE_OK;

  // The fault for this call, or SQLITE_OK.
  int Next() {
    if (left < 0) return SQLITE_OK;
    if (left > 0) {
      --left;
      return SQLITE_OK;
    }
    // With once, the countdown turns itself off after one fault. With left = 2 the first two calls
    // pass, the third fails and the fourth passes. Without once, left stays at 0 and later calls
    // keep failing until Heal or a new countdown.
    if (once) left = -1;
    return code;
  }
};

struct State {
  sqlite3_vfs* inner = nullptr;
  sqlite3_vfs vfs{};
  Countdown reads, writes;
  int readCount = 0, writeCount = 0, faultCount = 0;
};
// Global because SQLite hands the file methods only the file, with no room for a context pointer.
State* state = nullptr;

// A file of ours: SQLite's handle, then the default layer's file after it.
struct File {
  // Must stay the first member: SQLite's sqlite3_file pointer is cast to File and back.
  sqlite3_file base;
  sqlite3_file* inner;
  bool counted;  // a database or a log: its reads count
};

sqlite3_file* Inner(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->inner;
}

int Close(sqlite3_file* f) {
  return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  // Reads of other files, such as rollback journals, are neither counted nor failed.
  if (reinterpret_cast<File*>(f)->counted) {
    // Counted before the fault is decided, so failed reads are included.
    ++state->readCount;
    if (int fault = state->reads.Next()) {
      ++state->faultCount;
      return fault;
    }
  }
  return Inner(f)->pMethods->xRead(Inner(f), buffer, amount, offset);
}
// Unlike Read, this counts and can fail writes to every file opened through the layer. A failed
// write never reaches the inner file.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  ++state->writeCount;
  if (int fault = state->writes.Next()) {
    ++state->faultCount;
    return fault;
  }
  return Inner(f)->pMethods->xWrite(Inner(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  // No memory-mapped reads: every read goes through Read, so it can fail.
  (void)f, (void)offset, (void)amount;
  *out = nullptr;
  // A null page with SQLITE_OK tells SQLite to fall back to an ordinary read.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  (void)f, (void)offset, (void)page;
  return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = reinterpret_cast<File*>(file);
  // SQLite closes a file after a failed open if its methods are set, so they stay null until the
  // inner open has succeeded.
  ours->base.pMethods = nullptr;
  // The inner file lives directly behind ours, in the space that szOsFile reserves.
  ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
  ours->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
  int rc = state->inner->xOpen(state->inner, name, ours->inner, flags, outFlags);
  if (rc == SQLITE_OK && ours->inner->pMethods) ours->base.pMethods = &kMethods;
  return rc;
}
// Forwards with the inner VFS as the first argument, since its functions expect their own object
// and not our copy.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return state->inner->xDelete(state->inner, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return state->inner->xAccess(state->inner, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return state->inner->xFullPathname(state->inner, name, size, out);
}

}  // namespace

FaultyFileLayer::FaultyFileLayer() {
  // A second layer would overwrite the shared state and wrap the first one.
  if (state) throw std::logic_error("one FaultyFileLayer at a time");
  state = new State;
  state->inner = sqlite3_vfs_find(nullptr);
  state->vfs = *state->inner;  // the rest (time, randomness, sleep) as it is
  state->vfs.pNext = nullptr;
  state->vfs.zName = "cyclone-faulty";
  // SQLite allocates this many bytes per file: our header plus whatever the inner layer needs.
  state->vfs.szOsFile = static_cast<int>(sizeof(File)) + state->inner->szOsFile;
  state->vfs.xOpen = Open;
  state->vfs.xDelete = Delete;
  state->vfs.xAccess = Access;
  state->vfs.xFullPathname = FullPathname;
  // The 1 makes this the default VFS.
  sqlite3_vfs_register(&state->vfs, 1);
}

FaultyFileLayer::~FaultyFileLayer() {
  sqlite3_vfs_unregister(&state->vfs);
  // Makes the original layer the default again before the state goes.
  sqlite3_vfs_register(state->inner, 1);
  delete state;
  state = nullptr;
}

void FaultyFileLayer::FailReadsAfter(int reads, bool once) {
  state->reads = {reads, once, SQLITE_IOERR_READ};
}
// FailWritesAfter(2, SQLITE_FULL, true) lets two writes pass, fails the third with SQLITE_FULL and
// lets later ones through.
void FaultyFileLayer::FailWritesAfter(int writes, int code, bool once) {
  state->writes = {writes, once, code};
}
// Stops faults but keeps the counters, so totals can still be read afterwards.
void FaultyFileLayer::Heal() {
  state->reads = {};
  state->writes = {};
}
int FaultyFileLayer::Reads() const {
  return state->readCount;
}
int FaultyFileLayer::Writes() const {
  return state->writeCount;
}
int FaultyFileLayer::Faults() const {
  return state->faultCount;
}

}  // namespace TestSupport
