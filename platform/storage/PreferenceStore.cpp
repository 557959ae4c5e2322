#include "platform/storage/PreferenceStore.hpp"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferenceStoreParts.hpp"
#include "platform/storage/StorePlace.hpp"

namespace Platform {
namespace fs = std::filesystem;
using namespace StoreParts;
using StorePlace::Quoted;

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

void PreferenceStore::CloseDatabase() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace Platform
