#pragma once
// The parts the preference store's files share (PreferenceStore.cpp: reads,
// writes and commits; PreferenceStoreOpening.cpp: opening a file and what
// happens when it cannot be used). Internal to platform/storage.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/storage/PreferenceStore.hpp"

namespace Platform::StoreParts {
namespace fs = std::filesystem;

// How long opening waits for a lock another process holds.
inline constexpr int kOpenBusyMilliseconds = 2000;

// The write-ahead log is checkpointed (its pages copied into the database)
// once it holds kCheckpointPages pages, SQLite's usual 4 MB. On a disk with
// less than kTightDiskBytes free that log could take the last free space,
// and a checkpoint needs room to grow the database, so nothing could be
// saved again: there it is checkpointed and truncated at kTightLogPages
// (64 KB). Every checkpoint costs two disk syncs, which is why a roomy disk
// keeps the usual size. After a checkpoint the log file is cut back to
// kLogBytesKept.
inline constexpr int kCheckpointPages = 1000;
inline constexpr int kTightLogPages = 16;
inline constexpr unsigned long long kTightDiskBytes = 64ull * 1024 * 1024;
inline constexpr int kLogBytesKept = 64 * 1024;

// A store made read-only by a passing fault (a full disk, an I/O error)
// tries to open for writing again every this many frames with changes.
inline constexpr int kCommitsBetweenRetries = 120;

// Kept as it stands: tools/kill-soak.sh looks for "memory only".
inline const char* const kInMemory =
    "; this run's preferences are kept in memory only and not saved.";

inline std::string ErrorText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

inline bool CanRead(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && access(file.c_str(), R_OK) == 0;
}

inline bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Runs fixed SQL (no parameters) and returns the first column of its first row.
inline int QueryText(sqlite3* db, const char* sql, std::string& firstValue) {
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
inline std::string UriPath(const fs::path& file) {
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
inline bool CanWrite(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

// Hand-edited files cannot make the store run their SQL functions, and the
// connection refuses writes that would damage the file's own structure.
inline void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

}  // namespace Platform::StoreParts

namespace Platform {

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

}  // namespace Platform
