// Opening the preference store's file, and everything that happens when it
// cannot be used as it is: read-only play, a fall back to memory, moving a
// damaged file aside, setting aside SQL the store did not make, and writing
// the store anew when its file vanished while the game ran.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/PreferenceStoreParts.hpp"
#include "platform/storage/StorePlace.hpp"
#include "platform/storage/StoreSchema.hpp"

namespace Platform {
namespace fs = std::filesystem;
using namespace StoreParts;
using StorePlace::Quoted;

bool PreferenceStore::TryOpen(const fs::path& target, Opened& out, std::string& reason,
                              Fault& fault) {
  sqlite3* db = nullptr;
  const std::string name = target.empty() ? std::string(":memory:") : target.string();
  auto fail = [&](int rc) {
    reason = ErrorText(db, rc);
    switch (rc & 0xFF) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        fault = Fault::Busy;
        break;
      // What the file's bytes say: not a database, damaged, a schema SQL
      // cannot use.
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_ERROR:
      case SQLITE_SCHEMA:
      case SQLITE_FORMAT:
        fault = Fault::Database;
        break;
      case SQLITE_CANTOPEN:
      case SQLITE_PERM:
      case SQLITE_AUTH:
        // A file that is there but cannot even be read holds nothing the
        // store could play; anything else (a folder it cannot write) is the
        // place's fault.
        fault = Exists(target) && !CanRead(target) ? Fault::Database : Fault::Elsewhere;
        break;
      default:  // I/O errors, a full disk, no memory: the file may be fine
        fault = Fault::Elsewhere;
    }
    sqlite3_close(db);
    return false;
  };
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  Harden(db);
  // Another copy of the game on the same folder holds the lock only for its
  // short end-of-frame commits: wait for it at start-up instead of failing.
  sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    reason = "the file is read-only";
    fault = Fault::Elsewhere;
    return false;
  }
  // Everything is read and checked before the first statement that writes:
  // quick_check walks every page, so a file that is not a database, or a
  // truncated or damaged one, is refused at open, not at some later frame's
  // commit. SQLite reads a file whose reads failed at the start as a new,
  // empty database, and its first write (even switching to the log) would
  // cut the real file down to that: the page count SQLite sees must match
  // the one the file's own header gives.
  std::string check;
  if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    // quick_check reports a page it could not read as damage. Only damage
    // found again on a second look is the file's; else a read failed.
    std::string again;
    rc = QueryText(db, "PRAGMA quick_check", again);
    sqlite3_close(db);
    const bool damaged = rc == SQLITE_OK && again == check && again != "ok";
    reason = damaged ? "the database is damaged (" + PrintableText(check) + ")"
                     : "reading the file failed part-way";
    fault = damaged ? Fault::Database : Fault::Elsewhere;
    return false;
  }
  std::string pages;
  if ((rc = QueryText(db, "PRAGMA page_count", pages)) != SQLITE_OK) return fail(rc);
  if (!target.empty() &&
      std::strtoul(pages.c_str(), nullptr, 10) < StorePlace::PagesOnDisk(target)) {
    sqlite3_close(db);
    reason = "the file could not be read completely";
    fault = Fault::Elsewhere;
    return false;
  }
  out.foreign = StoreSchema::Foreign(db, rc);
  if (rc != SQLITE_OK) return fail(rc);
  if ((rc = ReadAll(db, out.entries)) != SQLITE_OK) return fail(rc);

  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
  if (!target.empty() && mode != "wal") {
    Debug::LogWarning("Preference store " + Quoted(target) + " cannot use WAL mode (got \"" + mode +
                      "\"); commits still work but each one syncs the disk.");
  }
  const std::string setup =
      "PRAGMA synchronous=NORMAL;PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept) + ";" +
      (out.foreign.empty() ? StoreSchema::CreateTable : "");
  if ((rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(rc);
  }
  if (out.foreign.empty()) {
    auto statements = std::make_unique<Statements>();
    if ((rc = statements->Prepare(db)) != SQLITE_OK) return fail(rc);
    out.statements = std::move(statements);
    // A log a killed run left behind (or one grown before the log was kept
    // small) gives its space back now; failing to is harmless.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  // Frames never wait on the lock: a commit that finds it taken is retried
  // at the end of the next frame.
  sqlite3_busy_timeout(db, 0);
  out.db = db;
  return true;
}

namespace {

// Called by SQLite after every commit with the pages now in the log; takes
// the place of its own checkpoint-every-1000-pages rule (see kTightLogPages).
int CheckpointWhenDue(void* folder, sqlite3* db, const char* name, int pages) {
  if (pages < kTightLogPages) return SQLITE_OK;
  if (pages >= kCheckpointPages) {
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }
  struct statvfs disk {};
  const auto* path = static_cast<const std::string*>(folder);
  if (statvfs(path->c_str(), &disk) == 0 &&
      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kTightDiskBytes) {
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

}  // namespace

void PreferenceStore::Adopt(Opened& opened) {
  CloseDatabase();
  db_ = std::exchange(opened.db, nullptr);
  statements_ = std::move(opened.statements);
  folder_ = openPath_.has_parent_path() ? openPath_.parent_path().string() : std::string(".");
  sqlite3_wal_hook(db_, CheckpointWhenDue, &folder_);
}

bool PreferenceStore::TryReadOnly(const fs::path& file, bool locked, bool asItStands,
                                  std::string& reason) {
  // A plain read-only connection reads the write-ahead log too. In a folder
  // where SQLite cannot make its shared-memory file, or beside a companion
  // that is not a plain file, the file is read as it stands on disk
  // (immutable, which touches no companion and takes no lock: never for a
  // file another process holds, whose writes could be half done). The
  // start-up wait for a lock is over by now, so these do not wait again.
  std::vector<std::string> uris;
  if (!asItStands) uris.push_back("file:" + UriPath(file) + "?mode=ro");
  if (!locked) uris.push_back("file:" + UriPath(file) + "?mode=ro&immutable=1");
  for (const std::string& uri : uris) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      Harden(db);
      Entries loaded;
      rc = ReadAll(db, loaded);
      if (rc == SQLITE_OK) {
        std::string check;
        rc = QueryText(db, "PRAGMA quick_check", check);
        if (rc == SQLITE_OK && check != "ok") {
          reason = "the database is damaged (" + check + ")";
          sqlite3_close(db);
          return false;
        }
      }
      if (rc == SQLITE_OK) {
        sqlite3_close(db);
        LoadEntries(std::move(loaded));
        return true;
      }
    }
    reason = ErrorText(db, rc);
    sqlite3_close(db);
  }
  return false;
}

// The file is kept as it is: its values are played without writing, or,
// when even reading fails, the run plays in memory. Either way it is said once.
void PreferenceStore::PlayReadOnlyOrInMemory(const std::string& why, bool locked, bool asItStands) {
  std::string readReason;
  if (CanRead(openPath_) && TryReadOnly(openPath_, locked, asItStands, readReason)) {
    readOnly_ = true;
    // Kept as it stands: tests look for "nothing changed in this run is
    // saved", tools/kill-soak.sh for "cannot be written".
    Debug::LogError(Describe() + " cannot be written (" + why +
                    "). The saved progress is played, but nothing changed in this run is saved.");
    return;
  }
  const std::string also = Exists(openPath_) ? "; reading it failed too: " + readReason : "";
  Debug::LogError(Describe() + " could not be opened: " + why + also + kInMemory);
  FallBackToMemory();
}

void PreferenceStore::OpenWithRecovery(const fs::path& file) {
  openPath_ = file;
  const StoreLock::Result lock = lock_.Take(file);
  const StorePlace::Inspection place = StorePlace::Inspect(file);
  if (place.problem == StorePlace::Problem::Refused) {
    // Kept as it stands: tools/kill-soak.sh looks for "is not used".
    Debug::LogError(Describe() + " is not used: " + place.reason + kInMemory);
    FallBackToMemory();
    return;
  }
  if (!place.openPath.empty()) openPath_ = place.openPath;
  if (lock == StoreLock::Result::TakenByOther) {
    // Its companions belong to the copy that holds the lock: read through them.
    PlayReadOnlyOrInMemory("another copy of the game is using this data folder and holds " +
                               Quoted(StoreLock::FileFor(file)),
                           true, false);
    return;
  }
  if (lock == StoreLock::Result::Unavailable) {
    Debug::LogWarning(Describe() + ": " + lock_.Reason() +
                      "; a second copy of the game on this data folder would not be noticed.");
  }
  if (place.problem == StorePlace::Problem::BadCompanion) {
    // The database is healthy; only SQLite's file beside it is not. What
    // that file would hold is not a plain file's data, so the database
    // alone is the progress.
    PlayReadOnlyOrInMemory(place.reason + "; remove or rename it to save again", false, true);
    return;
  }
  if (place.problem == StorePlace::Problem::NotAFile) {
    MoveAsideAndStartFresh(place.reason);
    return;
  }
  OpenPlace();
}

void PreferenceStore::OpenPlace() {
  Opened opened;
  std::string reason;
  Fault fault = Fault::Elsewhere;
  if (TryOpen(openPath_, opened, reason, fault)) {
    if (!opened.foreign.empty()) {
      RebuildWithout(opened);
      return;
    }
    Adopt(opened);
    LoadEntries(std::move(opened.entries));
    persistent_ = true;
    RememberFile();
    return;
  }
  const bool exists = Exists(openPath_);
  if (fault == Fault::Database && exists) {
    MoveAsideAndStartFresh(reason);
    return;
  }
  if (!exists) {
    Debug::LogError(Describe() + " could not be opened: " + reason + kInMemory);
    FallBackToMemory();
    return;
  }
  const bool busy = fault == Fault::Busy;
  // A passing fault (a full disk, an I/O error) is tried again while the
  // run plays; the file is only ever written once it opens fully.
  reopenWhenPossible_ = !busy && CanWrite(openPath_);
  PlayReadOnlyOrInMemory(
      reason + (busy ? "; is another copy of the game using this data folder?" : ""), busy, false);
  if (!readOnly_) reopenWhenPossible_ = false;
}

void PreferenceStore::MoveAsideAndStartFresh(const std::string& reason) {
  fs::path aside;
  std::string moveError;
  // Kept as it stands: "<name>.corrupt-<time>" is what players and tools look for.
  if (!StorePlace::MoveAside(openPath_, "corrupt", aside, moveError)) {
    Debug::LogError(Describe() + " could not be used (" + reason +
                    ") and could not be moved aside (" + moveError + ")" + kInMemory);
    FallBackToMemory();
    return;
  }
  // Kept as it stands: tests and players look for "moved it to".
  Debug::LogError(Describe() + " could not be used (" + reason + "); moved it to " + Quoted(aside) +
                  " and started a fresh store.");
  Opened fresh;
  std::string freshReason;
  Fault fault = Fault::Elsewhere;
  if (TryOpen(openPath_, fresh, freshReason, fault) && fresh.foreign.empty()) {
    Adopt(fresh);
    LoadEntries({});
    persistent_ = true;
    RememberFile();
    return;
  }
  Debug::LogError(Describe() + ": a fresh store could not be created either (" + freshReason + ")" +
                  kInMemory);
  FallBackToMemory();
}

void PreferenceStore::RebuildWithout(Opened& opened) {
  Entries records = std::move(opened.entries);
  const std::string foreign = opened.foreign;
  sqlite3_close(std::exchange(opened.db, nullptr));
  fs::path aside;
  std::string error;
  Opened fresh;
  Fault fault = Fault::Elsewhere;
  if (!StorePlace::MoveAside(openPath_, "unknown-schema", aside, error) ||
      !TryOpen(openPath_, fresh, error, fault) || !fresh.foreign.empty()) {
    // The records are played; the file with what it holds is left alone.
    readOnly_ = true;
    LoadEntries(std::move(records));
    Debug::LogError(Describe() + " holds things this game did not make (" + foreign +
                    ") and could not be set aside (" + error +
                    "). The saved progress is played, but nothing changed in this run is saved.");
    return;
  }
  Adopt(fresh);
  persistent_ = true;
  LoadEntries(std::move(records));
  for (auto it = entries_.begin(); it != entries_.end(); ++it) MarkChanged(it);
  Debug::LogError(Describe() + " held things this game did not make (" + foreign +
                  "); moved it to " + Quoted(aside) + " and copied its " +
                  std::to_string(entries_.size()) + " record(s) into a fresh store.");
  RememberFile();
  Commit();
}

void PreferenceStore::RetryWritable() {
  if (!reopenWhenPossible_ || closed_ || ++commitsSinceRetry_ < kCommitsBetweenRetries) return;
  commitsSinceRetry_ = 0;
  Opened opened;
  std::string reason;
  Fault fault = Fault::Elsewhere;
  if (!TryOpen(openPath_, opened, reason, fault) || !opened.foreign.empty()) return;
  // The lock is ours, so the file still holds what was read at open; the
  // records in memory (read then, changed since) are the newest. The file's
  // rows are not loaded again.
  Adopt(opened);
  readOnly_ = false;
  persistent_ = true;
  reopenWhenPossible_ = false;
  RememberFile();
  Debug::Log(Describe() + " can be written again; saving the changes of this run.");
}

void PreferenceStore::RememberFile() {
  struct stat info {};
  if (stat(openPath_.c_str(), &info) != 0) return;
  fileDevice_ = info.st_dev;
  fileInode_ = info.st_ino;
}

bool PreferenceStore::FileWasReplaced() const {
  struct stat info {};
  if (stat(openPath_.c_str(), &info) != 0) return errno == ENOENT;
  return info.st_dev != fileDevice_ || info.st_ino != fileInode_;
}

// The file was deleted (or another put in its place) while the game ran:
// every commit since would have gone into a file no later run can find. The
// records in memory are the whole progress, so they make a new store.
void PreferenceStore::WriteAnewAfterReplacement() {
  CloseDatabase();
  // Companions left by the deleted file must not be replayed into the new one.
  if (!Exists(openPath_)) {
    for (const char* suffix : StorePlace::CompanionSuffixes) {
      const fs::path companion = StorePlace::WithSuffix(openPath_, suffix);
      std::error_code ec;
      if (fs::is_regular_file(fs::symlink_status(companion, ec))) fs::remove(companion, ec);
    }
  }
  Opened opened;
  std::string reason;
  Fault fault = Fault::Elsewhere;
  const StorePlace::Inspection place = StorePlace::Inspect(openPath_);
  if (place.problem != StorePlace::Problem::None || !TryOpen(openPath_, opened, reason, fault) ||
      !opened.foreign.empty()) {
    if (reason.empty())
      reason = place.reason.empty() ? "what is there now is not a store" : place.reason;
    Debug::LogError(Describe() + " was deleted or replaced while the game ran and a new one " +
                    "could not be written (" + reason + ")" + kInMemory);
    lostChanges_ = true;
    FallBackToMemory();
    return;
  }
  Adopt(opened);
  RememberFile();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) MarkChanged(it);
  Debug::LogWarning(Describe() + " was deleted or replaced while the game ran; writing a new " +
                    "store with the " + std::to_string(entries_.size()) + " current record(s).");
}

void PreferenceStore::FallBackToMemory() {
  CloseDatabase();
  persistent_ = false;
  Opened opened;
  std::string reason;
  Fault fault = Fault::Elsewhere;
  // An in-memory database only fails when memory is exhausted; the map alone
  // then still serves reads and writes for the run.
  if (TryOpen({}, opened, reason, fault)) {
    Adopt(opened);
  } else {
    Debug::LogError("In-memory preference store could not be created: " + reason);
  }
}

}  // namespace Platform
