#include "platform/storage/PreferenceStore.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/LocalTime.hpp"
#include "platform/core/Log.hpp"

namespace Platform {
namespace fs = std::filesystem;

namespace {

// Companion files SQLite keeps next to a database; they move with it, since a
// stale WAL left beside a fresh database would be replayed into it.
constexpr std::array<const char*, 4> kFileSuffixes = {"", "-wal", "-shm", "-journal"};

// How long opening waits for a lock another process holds.
constexpr int kOpenBusyMilliseconds = 2000;

// Built by appending: "\"" + string + "\"" trips a false -Wrestrict in g++ 12 at -O3.
std::string Quoted(const fs::path& path) {
  std::string out(1, '"');
  out += path.string();
  out += '"';
  return out;
}

std::string ErrorText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

// Failures that say nothing about the file itself: another process holds the
// lock, memory or disk ran out. Moving the file aside would lose good data.
bool IsFileFault(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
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

std::string Timestamp() {
  return FormatLocalTime("%Y%m%d-%H%M%S");
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// Renames the file and its companions to "<file>.corrupt-<time>[-n]".
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  std::error_code ec;
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  aside = base;
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
    aside = base + "-" + std::to_string(n);
  }
  for (const char* suffix : kFileSuffixes) {
    const fs::path from = WithSuffix(file, suffix);
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
    fs::rename(from, WithSuffix(aside, suffix), ec);
    if (!ec) continue;
    if (*suffix == '\0') {
      error = ec.message();
      return false;
    }
    // A companion that cannot be renamed must at least not stay behind.
    fs::remove_all(from, ec);
  }
  return true;
}

// Reads every row of the preferences table (none when it does not exist)
// into the store's map of entries.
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

bool CanRead(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && access(file.c_str(), R_OK) == 0;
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
  if (readOnly_) return;  // said once at open; the changes stay pending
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
  std::string reason;
  if (WriteChanges(reason)) {
    ForgetChanges();
    if (failing_) Debug::Log(Describe() + " saves again.");
    failing_ = false;
    return;
  }
  if (!failing_) {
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

bool PreferenceStore::TryOpen(const fs::path& target, std::string& reason, bool& fileAtFault) {
  fileAtFault = true;
  std::error_code ec;
  if (!target.empty() && fs::is_directory(target, ec)) {
    reason = "a directory is in its place";
    return false;
  }
  sqlite3* db = nullptr;
  const std::string name = target.empty() ? std::string(":memory:") : target.string();
  auto fail = [&](int rc) {
    reason = ErrorText(db, rc);
    fileAtFault = IsFileFault(rc);
    sqlite3_close(db);
    return false;
  };
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  // Another copy of the game on the same folder holds the lock only for its
  // short end-of-frame commits: wait for it at start-up instead of failing.
  sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    reason = "the file is read-only";
    return false;
  }
  // journal_mode reads the header first, so a file that is not a database
  // fails here. quick_check then walks every page: a truncated or damaged
  // file is refused at open, not at some later frame's commit.
  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
  if (!target.empty() && mode != "wal") {
    Debug::LogWarning("Preference store " + Quoted(target) + " cannot use WAL mode (got \"" + mode +
                      "\"); commits still work but each one syncs the disk.");
  }
  std::string check;
  if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    sqlite3_close(db);
    reason = "the database is damaged (" + check + ")";
    return false;
  }
  rc = sqlite3_exec(db,
                    "PRAGMA synchronous=NORMAL;"
                    "CREATE TABLE IF NOT EXISTS preferences("
                    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  Entries loaded;
  if ((rc = ReadAll(db, loaded)) != SQLITE_OK) return fail(rc);

  auto statements = std::make_unique<Statements>();
  if ((rc = statements->Prepare(db)) != SQLITE_OK) {
    statements.reset();
    return fail(rc);
  }
  // Frames never wait on the lock: a commit that finds it taken is retried
  // at the end of the next frame.
  sqlite3_busy_timeout(db, 0);
  db_ = db;
  statements_ = std::move(statements);
  LoadEntries(std::move(loaded));
  return true;
}

bool PreferenceStore::TryReadOnly(const fs::path& file, bool locked, std::string& reason) {
  // A plain read-only connection reads the write-ahead log too. In a folder
  // where SQLite cannot make its shared-memory file, the file is read as it
  // stands on disk (immutable, which takes no lock: never for a file another
  // process holds, whose writes could be half done). The start-up wait for
  // a lock is over by now, so these do not wait again.
  std::vector<std::string> uris = {"file:" + UriPath(file) + "?mode=ro"};
  if (!locked) uris.push_back("file:" + UriPath(file) + "?mode=ro&immutable=1");
  for (const std::string& uri : uris) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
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

void PreferenceStore::OpenWithRecovery(const fs::path& file) {
  std::string reason;
  bool fileAtFault = false;
  if (TryOpen(file, reason, fileAtFault)) {
    persistent_ = true;
    return;
  }
  const std::string what = "Preference store " + Quoted(file);
  const std::string fallback = "; this run's preferences are kept in memory only and not saved.";
  std::error_code ec;
  const bool exists = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
  // A file that can be read but not written (read-only file or folder, or a
  // lock another process kept past the wait) holds the player's progress:
  // it is played as it is, never moved aside, and the run says once that
  // nothing is saved.
  const bool locked = !fileAtFault;
  if (exists && CanRead(file) && (locked || !CanWrite(file))) {
    std::string readReason;
    if (TryReadOnly(file, locked, readReason)) {
      readOnly_ = true;
      const bool byOther = reason.find("locked") != std::string::npos;
      Debug::LogError(what + " cannot be written (" + reason +
                      (byOther ? "; is another copy of the game using this data folder?" : "") +
                      "). The saved progress is played, but nothing changed in this run is saved.");
      return;
    }
    if (locked) {
      Debug::LogError(what + " could not be opened: " + reason + fallback);
      FallBackToMemory();
      return;
    }
    reason += "; reading it failed too: " + readReason;
  }
  if (!fileAtFault || !exists) {
    Debug::LogError(what + " could not be opened: " + reason + fallback);
    FallBackToMemory();
    return;
  }
  fs::path aside;
  std::string moveError;
  if (!MoveAside(file, aside, moveError)) {
    Debug::LogError(what + " could not be used (" + reason + ") and could not be moved aside (" +
                    moveError + ")" + fallback);
    FallBackToMemory();
    return;
  }
  Debug::LogError(what + " could not be used (" + reason + "); moved it to " + Quoted(aside) +
                  " and started a fresh store.");
  if (TryOpen(file, reason, fileAtFault)) {
    persistent_ = true;
    return;
  }
  Debug::LogError(what + ": a fresh store could not be created either (" + reason + ")" + fallback);
  FallBackToMemory();
}

void PreferenceStore::FallBackToMemory() {
  CloseDatabase();
  persistent_ = false;
  std::string reason;
  bool fileAtFault = false;
  // An in-memory database only fails when memory is exhausted; the map alone
  // then still serves reads and writes for the run.
  if (!TryOpen({}, reason, fileAtFault)) {
    Debug::LogError("In-memory preference store could not be created: " + reason);
  }
}

void PreferenceStore::CloseDatabase() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace Platform
