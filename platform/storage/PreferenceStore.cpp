#include "platform/storage/PreferenceStore.hpp"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/storage/StorePlace.hpp"
#include "platform/storage/StoreSchema.hpp"

namespace Platform {
namespace fs = std::filesystem;
using StorePlace::Quoted;

namespace {

// How long opening waits for a lock another process holds.
constexpr int kOpenBusyMilliseconds = 2000;

// The write-ahead log is checkpointed once it holds this many pages (4 KiB
// each) and cut back to kLogBytesKept after: a few dozen frames of saves,
// so the log never fills a small disk, and a checkpoint (two disk syncs)
// comes every few seconds of play at most, not every frame.
constexpr int kCheckpointPages = 16;
constexpr int kLogBytesKept = 64 * 1024;

// A store made read-only by a passing fault (a full disk, an I/O error)
// tries to open for writing again every this many frames with changes.
constexpr int kCommitsBetweenRetries = 120;

const char* const kInMemory = "; this run's preferences are kept in memory only and not saved.";

std::string ErrorText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

bool CanRead(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && access(file.c_str(), R_OK) == 0;
}

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Runs fixed SQL (no parameters) and returns the first column of its first row.
int QueryText(sqlite3* db, const char* sql, std::string& firstValue) {
  firstValue.clear();
  auto collect = [](void* out, int columns, char** values, char**) {
    auto& text = *static_cast<std::string*>(out);
    if (text.empty() && columns > 0 && values[0]) text = values[0];
    return 0;
  };
  return sqlite3_exec(db, sql, collect, &firstValue, nullptr);
}

// Reads every row of the preferences table (none when it does not exist).
// Only a read that reaches the end counts: a read error part-way returns
// the error, never the rows read so far.
template <class Entries>
int ReadAll(sqlite3* db, Entries& loaded) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &select, nullptr);
  if (rc == SQLITE_ERROR && std::string(sqlite3_errmsg(db)).find("no such table") == 0) {
    return SQLITE_OK;
  }
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    auto text = [&](int column) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
      return std::string(bytes ? bytes : "",
                         static_cast<size_t>(sqlite3_column_bytes(select, column)));
    };
    loaded.insert_or_assign(text(0), typename Entries::mapped_type{text(1)});
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The path as the path part of a file: URI ('%', '?' and '#' escaped).
std::string UriPath(const fs::path& file) {
  std::string out;
  for (char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Whether the store may write here: the file and its folder (SQLite keeps
// its log and lock files next to the database).
bool CanWrite(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

// Hand-edited files cannot make the store run their SQL functions, and the
// connection refuses writes that would damage the file's own structure.
void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

}  // namespace

// Prepared once per connection; every statement is reset after each use.
struct PreferenceStore::Statements {
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {begin, commit, rollback, upsert, erase}) sqlite3_finalize(s);
  }
  int Prepare(sqlite3* db) {
    const std::pair<sqlite3_stmt**, const char*> all[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert, "INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)"},
        {&erase, "DELETE FROM preferences WHERE key = ?1"},
    };
    for (auto [slot, sql] : all) {
      int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }
};

// A connection opened by TryOpen and not yet adopted by the store.
struct PreferenceStore::Opened {
  sqlite3* db = nullptr;
  std::unique_ptr<Statements> statements;
  Entries entries;
  std::string foreign;  // what the file holds that the store did not make

  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    statements.reset();
    if (db) sqlite3_close(db);
  }
};

PreferenceStore::PreferenceStore() {
  FallBackToMemory();
}

PreferenceStore::PreferenceStore(const fs::path& file) : file_(file) {
  OpenWithRecovery(file);
}

PreferenceStore::~PreferenceStore() {
  if (!closed_) Close();
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file) {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(file));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::make_unique<PreferenceStore>();
}

std::string PreferenceStore::Describe() const {
  return file_.empty() ? std::string("In-memory preference store")
                       : "Preference store " + Quoted(file_);
}

std::string PreferenceStore::Get(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() || !it->second.present ? std::string() : it->second.value;
}

// Every entity saves each frame, so this is the hot path: one walk down the
// map, and no allocation unless the key is new or the value outgrows its
// string.
void PreferenceStore::Set(std::string_view key, std::string_view value) {
  auto it = entries_.lower_bound(key);
  if (it == entries_.end() || it->first != key) {
    it = entries_.emplace_hint(it, std::string(key), Entry{std::string(value)});
  } else if (!it->second.present) {
    it->second.value.assign(value);
    it->second.present = true;
  } else if (it->second.value != value) {
    it->second.value.assign(value);
  } else {
    return;
  }
  MarkChanged(it);
}

bool PreferenceStore::Has(std::string_view key) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.present;
}

void PreferenceStore::Delete(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.present) return;
  it->second.present = false;
  it->second.value.clear();
  MarkChanged(it);
}

bool PreferenceStore::HasUnsavedProgress() const {
  if (file_.empty()) return false;  // InMemory(): there is no file to save to
  if (lostChanges_) return true;
  if (changed_.empty()) return false;
  return failing_ || readOnly_ || closed_ || !persistent_;
}

void PreferenceStore::MarkChanged(Entries::iterator entry) {
  if (entry->second.changed) return;
  entry->second.changed = true;
  changed_.push_back(entry);
}

void PreferenceStore::ForgetChanges() {
  for (Entries::iterator entry : changed_) {
    if (entry->second.present) {
      entry->second.changed = false;
    } else {
      entries_.erase(entry);
    }
  }
  changed_.clear();
}

void PreferenceStore::LoadEntries(Entries&& loaded) {
  // Only at open, before any change: no mark can point into the old map.
  changed_.clear();
  entries_ = std::move(loaded);
}

void PreferenceStore::Commit() {
  if (changed_.empty()) return;
  if (readOnly_) {
    RetryWritable();
    if (readOnly_) return;  // said once at open; the changes stay pending
  }
  if (!db_) {
    if (!closed_) {
      ForgetChanges();  // no database at all: the map is the whole store
    } else if (!warnedClosed_) {
      Debug::LogWarning(Describe() +
                        " was changed after it was closed; those changes are not saved.");
      warnedClosed_ = true;
    }
    return;
  }
  // A file store playing in memory: the change is kept for the run only.
  if (!persistent_ && !file_.empty()) lostChanges_ = true;
  if (persistent_ && FileWasReplaced()) WriteAnewAfterReplacement();
  std::string reason;
  bool saved = WriteChanges(reason);
  if (!saved && (sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_FULL) {
    // The log may hold the space: move it into the database, cut it to
    // nothing, and try once more. Committed frames stay committed either way.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    saved = WriteChanges(reason);
  }
  if (saved) {
    ForgetChanges();
    // Kept as it stands: tools/kill-soak.sh reads this line.
    if (failing_) Debug::Log(Describe() + " saves again.");
    failing_ = false;
    return;
  }
  if (!failing_) {
    // Kept as it stands: tools/kill-soak.sh looks for "could not save".
    Debug::LogError(Describe() + " could not save " + std::to_string(changed_.size()) +
                    " change(s): " + reason + ". Retrying at the end of every frame.");
  }
  failing_ = true;
}

void PreferenceStore::Close() {
  if (closed_) return;
  Commit();
  if (!changed_.empty() && db_) {
    Debug::LogError(Describe() + " closed with " + std::to_string(changed_.size()) +
                    " unsaved change(s).");
  }
  CloseDatabase();
  lock_.Release();
  closed_ = true;
}

// One transaction: the upserts and deletes bind straight from the entries
// through the statements prepared at open.
bool PreferenceStore::WriteChanges(std::string& reason) {
  Statements& s = *statements_;
  auto run = [&](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) reason = ErrorText(db_, rc);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  if (!run(s.begin)) return false;
  bool ok = true;
  for (Entries::iterator entry : changed_) {
    const std::string& key = entry->first;
    const Entry& e = entry->second;
    sqlite3_stmt* stmt = e.present ? s.upsert : s.erase;
    // SQLITE_STATIC: key and value outlive the step; the statement is reset
    // right after it, before either can change, and every step binds all
    // of its parameters anew.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (e.present) {
      sqlite3_bind_text(stmt, 2, e.value.data(), static_cast<int>(e.value.size()), SQLITE_STATIC);
    }
    ok = run(stmt);
    if (!ok) break;
  }
  // No statement keeps a pointer into the entries past this commit.
  sqlite3_clear_bindings(s.upsert);
  sqlite3_clear_bindings(s.erase);
  if (ok && run(s.commit)) return true;
  if (!sqlite3_get_autocommit(db_)) {
    const std::string failure = reason;  // the rollback's own result does not matter
    run(s.rollback);
    reason = failure;
  }
  return false;
}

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
  if (!target.empty() && std::stoul(pages) < StorePlace::PagesOnDisk(target)) {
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
      "PRAGMA synchronous=NORMAL;PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
      ";PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept) + ";" +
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

void PreferenceStore::Adopt(Opened& opened) {
  CloseDatabase();
  db_ = std::exchange(opened.db, nullptr);
  statements_ = std::move(opened.statements);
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
    // Kept as it stands: tests and the program's messages look for
    // "nothing changed in this run is saved".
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

void PreferenceStore::CloseDatabase() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace Platform
