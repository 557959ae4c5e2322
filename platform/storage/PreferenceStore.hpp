#pragma once
// The preference store: the game's persistent key/value strings (the saved
// entities: level counter, upgrade levels, gold).
//
// Reads and writes go to an in-memory map at once, so a value set this frame
// reads back this frame. Changes are written to SQLite by Commit(), all of
// them in one transaction; the World commits at the end of every frame
// (EndFrame) and closes the store at quit, so a frame's saves cost one small
// transaction, not one disk sync per save.
//
// Durability: the file is in WAL mode with synchronous=NORMAL. A committed
// transaction is in the WAL file (the operating system has it) when Commit()
// returns, so it survives the game being killed or crashing. Only a power
// loss or an OS crash can lose the last commits before the next checkpoint;
// for a level counter and some gold that trade is right, since FULL would
// sync the disk every frame the player earns gold.
//
// A file that can be read but not written (a read-only file or folder, or a
// lock another process holds for longer than the start-up wait of two
// seconds) is played as it is: its values are read, nothing is saved, and
// the log says so once (IsReadOnly()). So is a healthy file whose companion
// (-wal, -shm, -journal) is not a plain file, and a file a second copy of
// the game finds locked: the first copy holds "<name>.lock" (StoreLock) for
// the store's whole life, and the second never overwrites its saves.
//
// A file that cannot be used because of itself (not a database, corrupt,
// truncated, a directory or FIFO in its place, no permission) is never
// fatal: it is renamed to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (with its
// companions), the problem is logged at error level naming the file and the
// reason, and a fresh store is used. A failure that says nothing about the
// file (an I/O error, a full disk, a lock) never moves it aside: it is read
// as it stands, or the run plays in memory, and the file is not written. A
// file holding triggers, views or tables the store did not make is renamed
// to "<name>.unknown-schema-<time>" and its records are copied into a fresh
// store. A path SQLite cannot open (too long, a link out of the data folder
// or to a device) is refused and the run plays in memory. Nothing throws.
//
// A full disk: on a disk with little free space the write-ahead log is
// checkpointed every few commits and cut back to a small size, so it never
// grows into the last free space; a commit that fails for space checkpoints
// and truncates the log and retries at the end of every frame, so the store catches up by itself
// when space returns. A store file deleted while the game runs is noticed at the next commit and
// written anew with every current record.
//
// All SQL uses prepared statements with bound parameters; keys and values are
// never spliced into SQL text. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.hpp"
#include "platform/storage/StoreLock.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class PreferenceStore final : public WorldService {
 public:
  // The store's file name inside the data folder. Kept as it stands.
  static constexpr std::string_view DefaultFileName = "preferences.db";

  // A store in memory only (tests; World::Service<PreferenceStore>() when the
  // app did not add a file store). It behaves exactly like a file store.
  PreferenceStore();
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) the store in this file. Never fails: see above for
  // what happens to a file that cannot be used.
  static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<PreferenceStore> InMemory();

  // The stored value, or "" when the key is missing.
  std::string Get(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);

  // Writes every change since the last commit in one transaction. Nothing to
  // write: returns at once. If the write fails (disk full, file locked), the
  // changes stay pending and the next Commit() retries them; the first
  // failure of a streak is logged.
  void Commit();
  // Commit(), then close the database. Later reads still answer from memory;
  // later changes are not saved (logged once).
  void Close();

  // False for an in-memory store, including a file store that fell back to
  // memory because its file could not be used.
  bool IsPersistent() const { return persistent_; }
  // The file was readable but could not be written (a read-only file or
  // folder, or a lock held by another process): its values are used and no
  // change is saved this run.
  bool IsReadOnly() const { return readOnly_; }
  bool IsOpen() const { return db_ != nullptr; }
  bool HasPendingChanges() const { return !changed_.empty(); }
  // True while a change handed to this store is not on disk and is not just
  // waiting for this frame's commit: the last commit failed (until a retry
  // succeeds), or a store opened on a file cannot save (read-only, fell back
  // to memory, the file was never opened, or the store was closed) and has
  // been changed since it was opened. False for InMemory(), which never had
  // a file to save to. The program shows it to the player and exits non-zero
  // headless when a run ends with progress unsaved.
  bool HasUnsavedProgress() const;
  // The file this store was opened on (empty for InMemory()).
  const std::filesystem::path& File() const { return file_; }

  // Commits after every other service's end-of-frame work.
  int ServiceOrder() const override { return 1000; }
  void EndFrame(World&) override { Commit(); }
  void Quit(World&) override { Close(); }

 private:
  struct Statements;
  struct Opened;
  // Who is to blame when a file cannot be opened: the database file itself
  // (it is moved aside), another process's lock, or anything else (an I/O
  // error, a full disk, a read-only place), which never costs the file.
  enum class Fault { Database, Busy, Elsewhere };
  // One key of the store. A deleted key stays in the map as a tombstone
  // (present false) until the deletion is committed, so the commit knows to
  // delete its row; readers treat it as missing.
  struct Entry {
    std::string value;
    bool present = true;
    bool changed = false;  // set or deleted since the last successful commit
  };
  using Entries = std::map<std::string, Entry, std::less<>>;
  explicit PreferenceStore(const std::filesystem::path& file);
  std::string Describe() const;  // for log lines: names the file
  // Opens `target` ("" = :memory:) for writing, reads every row and prepares
  // the statements into `out`. On failure returns the reason and who is at
  // fault, and leaves nothing open.
  bool TryOpen(const std::filesystem::path& target, Opened& out, std::string& reason, Fault& fault);
  void Adopt(Opened& opened);
  void OpenWithRecovery(const std::filesystem::path& file);
  void OpenPlace();
  // The file holds things the store did not make: set it aside, keep its records.
  void RebuildWithout(Opened& opened);
  void MoveAsideAndStartFresh(const std::string& reason);
  // Reads every value of a file that cannot be written; false when even
  // reading fails. `asItStands` reads the main file alone (no companion).
  bool TryReadOnly(const std::filesystem::path& file, bool locked, bool asItStands,
                   std::string& reason);
  void PlayReadOnlyOrInMemory(const std::string& why, bool locked, bool asItStands);
  void FallBackToMemory();
  // The file at the store's path is not the one open (deleted or replaced).
  bool FileWasReplaced() const;
  void RememberFile();
  void WriteAnewAfterReplacement();
  // A store made read-only by a passing fault tries to open for writing again.
  void RetryWritable();
  void CloseDatabase();
  // Marks an entry changed (once) for the next commit.
  void MarkChanged(Entries::iterator entry);
  bool WriteChanges(std::string& reason);
  // After a successful commit (or with no database to write): clears the
  // marks and drops the committed tombstones.
  void ForgetChanges();
  void LoadEntries(Entries&& loaded);

  // Every value of the store; the database mirrors it after each commit.
  Entries entries_;
  // The entries marked changed, each once, in the order they first changed.
  // Map nodes never move, so the iterators stay valid until the commit
  // clears the marks; the vector keeps its capacity, so a frame's saves
  // allocate nothing once the store has seen a frame of that size.
  std::vector<Entries::iterator> changed_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::filesystem::path file_;
  std::filesystem::path openPath_;  // what SQLite opened (a link in the folder resolved)
  std::string folder_;              // its folder, for the free-space check of the log
  StoreLock lock_;
  unsigned long long fileDevice_ = 0, fileInode_ = 0;  // of openPath_ when opened
  bool persistent_ = false;
  bool lostChanges_ = false;         // a file store accepted a change it cannot save
  bool reopenWhenPossible_ = false;  // read-only for a passing fault; retried
  int commitsSinceRetry_ = 0;
  bool failing_ = false;       // the last commit failed (logged once per streak)
  bool closed_ = false;        // Close() ran
  bool readOnly_ = false;      // played from a file that cannot be written
  bool warnedClosed_ = false;  // a change after Close() was logged
};

}  // namespace Platform
