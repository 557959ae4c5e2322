// The preference store on a real SQLite file: what survives a close, a crash
// and a damaged file, and what a second reader sees before and after Commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A second, independent connection: what another process would read.
class RawReader {
 public:
  explicit RawReader(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~RawReader() { Close(); }
  void Close() {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  int Count() { return Int("SELECT count(*) FROM preferences"); }
  // The stored value, or nullopt when the row is missing.
  std::optional<std::string> Value(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM preferences WHERE key = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return value;
  }
  int DataVersion() { return Int("PRAGMA data_version"); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  int Int(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
  }
  sqlite3* db_ = nullptr;
};

fs::path WithSuffixForTest(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  return out;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return temp.path() / "prefs.db"; }
  TestSupport::TempFolder temp{"cyclone-prefs"};
  CapturingLogSink log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
  // Keys and values that would break SQL built from text.
  const std::string trickyKey = "__ENTITY(GameData)#default'; DROP TABLE preferences; --";
  const std::string json = R"({"Level":3,"LastLevels":["_Level 1","Stadt \"Mitte\" ü"]})";
  {
    auto store = PreferenceStore::OpenFile(File());
    ASSERT_TRUE(store->IsPersistent());
    store->Set("gone", "soon");
    store->Commit();
    store->Set(trickyKey, json);
    store->Set("empty", "");
    store->Delete("gone");
    store->Commit();
    store->Close();
  }
  auto reopened = PreferenceStore::OpenFile(File());
  EXPECT_EQ(reopened->Get(trickyKey), json);
  EXPECT_TRUE(reopened->Has("empty"));
  EXPECT_EQ(reopened->Get("empty"), "");
  EXPECT_FALSE(reopened->Has("gone"));
  EXPECT_EQ(reopened->Get("gone"), "");
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PreferenceStoreTest, SetsReadBackAtOnceButReachTheFileOnlyAtCommit) {
  auto store = PreferenceStore::OpenFile(File());
  RawReader other(File());
  ASSERT_EQ(other.Count(), 0);

  store->Set("Gold", "120");
  store->Set("Level", "2");
  EXPECT_EQ(store->Get("Gold"), "120");
  EXPECT_EQ(other.Count(), 0) << "a set must not reach the file before Commit";

  store->Commit();
  EXPECT_EQ(other.Count(), 2);
  EXPECT_FALSE(store->HasPendingChanges());

  // Nothing pending (setting an equal value changes nothing): no transaction.
  const int version = other.DataVersion();
  store->Set("Gold", "120");
  EXPECT_FALSE(store->HasPendingChanges());
  store->Commit();
  EXPECT_EQ(other.DataVersion(), version);
}

// A child process commits, changes more without committing, and dies. The
// parent must find exactly the committed state.
class PreferenceStoreCrashTest : public PreferenceStoreTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(PreferenceStoreCrashTest, KilledProcessKeepsLastCommitOnly) {
  const bool killed = GetParam();
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::OpenFile(File());
    store->Set("Gold", "50");
    store->Set("Level", "4");
    store->Commit();
    store->Set("Gold", "9999");
    store->Set("Unsaved", "x");
    store->Delete("Level");
    if (killed) raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (killed) {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  auto store = PreferenceStore::OpenFile(File());
  EXPECT_EQ(store->Get("Gold"), "50");
  EXPECT_EQ(store->Get("Level"), "4");
  EXPECT_FALSE(store->Has("Unsaved"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(ExitOrKill, PreferenceStoreCrashTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SigKill" : "Exit"; });

struct DamagedFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool movedAside;  // false: the file is fine as it is (and kept)
  friend void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.name; }
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A real store with enough rows to span many pages, cut to half its size.
void MakeTruncatedStore(const fs::path& file) {
  {
    auto store = PreferenceStore::OpenFile(file);
    for (int i = 0; i < 400; ++i) store->Set("key" + std::to_string(i), std::string(300, 'v'));
    store->Close();
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

const DamagedFileCase kDamagedFiles[] = {
    {"GarbageBytes",
     [](const fs::path& f) { WriteBytes(f, std::string(4096, '\x5a') + "not a database"); }, true},
    {"TruncatedDatabase", MakeTruncatedStore, true},
    {"EmptyFile", [](const fs::path& f) { WriteBytes(f, ""); }, false},
    {"DirectoryInItsPlace", [](const fs::path& f) { fs::create_directory(f); }, true},
    {"NoPermission",
     [](const fs::path& f) {
       WriteBytes(f, "");
       fs::permissions(f, fs::perms::none);
     },
     true},
};

class PreferenceStoreDamagedFileTest : public PreferenceStoreTest,
                                       public ::testing::WithParamInterface<DamagedFileCase> {
 protected:
  void Check(const DamagedFileCase& c) {
    c.make(File());
    log.Clear();

    auto store = PreferenceStore::OpenFile(File());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Get("key1").empty());

    const auto aside = FilesStartingWith(temp.path(), "prefs.db.corrupt-");
    if (c.movedAside) {
      ASSERT_EQ(log.Count(LogType::Error), 1);
      const std::string& message = log.entries.back().message;
      EXPECT_NE(message.find(File().string()), std::string::npos) << message;
      EXPECT_NE(message.find("moved it to"), std::string::npos) << message;
      EXPECT_EQ(aside.size(), 1u);
    } else {
      EXPECT_EQ(log.Count(LogType::Error), 0);
      EXPECT_TRUE(aside.empty());
    }

    // The fresh store works and persists.
    store->Set("Gold", "10");
    store->Close();
    EXPECT_EQ(PreferenceStore::OpenFile(File())->Get("Gold"), "10");
  }

  // File permissions do not bind root: run the case as "nobody" in a child.
  void CheckUnprivileged(const DamagedFileCase& c) {
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(temp.path().c_str(), kNobody, kNobody), 0);
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      Check(c);
      _exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
  }
};

TEST_P(PreferenceStoreDamagedFileTest, IsMovedAsideAndAFreshStoreIsUsed) {
  const DamagedFileCase& c = GetParam();
  if (std::string(c.name) == "NoPermission" && geteuid() == 0) {
    CheckUnprivileged(c);
  } else {
    Check(c);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreDamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemory) {
  WriteBytes(temp.path() / "plain-file", "x");
  auto store = PreferenceStore::OpenFile(temp.path() / "plain-file" / "prefs.db");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(log.Count(LogType::Error, "memory only"), 1);
  store->Set("Gold", "5");
  store->Commit();
  EXPECT_EQ(store->Get("Gold"), "5");
}

TEST_F(PreferenceStoreTest, FailedCommitKeepsChangesAndRetries) {
  auto store = PreferenceStore::OpenFile(File());
  store->Set("Old", "x");
  store->Commit();
  RawReader other(File());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock

  store->Set("Gold", "70");
  store->Delete("Old");
  store->Commit();
  store->Commit();
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_FALSE(store->Has("Old")) << "a pending delete reads as missing while retried";
  EXPECT_EQ(log.Count(LogType::Error, "could not save"), 1) << "one line per failure streak";

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  store->Set("Level", "3");
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(other.Count(), 2);
  EXPECT_EQ(other.Value("Old"), std::nullopt);
}

// Saves and deletes of one key within a frame: the store, and after the
// commit the file, hold what the last of them said. A deleted key reads as
// missing at once, a set after a delete brings it back, and the next frame's
// save of the key is a change again.
struct SameFrameCase {
  const char* name;
  bool committedBefore;             // "Gold" = "1" was committed in an earlier frame
  std::vector<const char*> steps;   // Set("Gold", step), or Delete("Gold") for nullptr
  std::optional<std::string> kept;  // what the frame leaves (nullopt: no key)
  friend void PrintTo(const SameFrameCase& c, std::ostream* os) { *os << c.name; }
};

class PreferenceStoreSameFrameTest : public PreferenceStoreTest,
                                     public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(PreferenceStoreSameFrameTest, TheLastChangeOfAFrameIsWhatIsKept) {
  const SameFrameCase& c = GetParam();
  auto store = PreferenceStore::OpenFile(File());
  auto expect = [&](const char* when) {
    EXPECT_EQ(store->Has("Gold"), c.kept.has_value()) << when;
    EXPECT_EQ(store->Get("Gold"), c.kept.value_or("")) << when;
  };
  if (c.committedBefore) {
    store->Set("Gold", "1");
    store->Commit();
  }
  for (const char* step : c.steps) {
    if (step) {
      store->Set("Gold", step);
    } else {
      store->Delete("Gold");
    }
  }
  expect("before the commit");
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  expect("after the commit");
  EXPECT_EQ(RawReader(File()).Value("Gold"), c.kept);

  store->Set("Gold", "later");
  EXPECT_TRUE(store->HasPendingChanges());
  store->Close();
  EXPECT_EQ(PreferenceStore::OpenFile(File())->Get("Gold"), "later");
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreSameFrameTest,
                         ::testing::ValuesIn(std::vector<SameFrameCase>{
                             {"SetCommitted", true, {"2"}, "2"},
                             {"DeleteCommitted", true, {nullptr}, std::nullopt},
                             {"DeleteThenSetAgain", true, {nullptr, "2"}, "2"},
                             {"DeleteThenSetTheOldValue", true, {nullptr, "1"}, "1"},
                             {"SetThenDelete", true, {"2", nullptr}, std::nullopt},
                             {"DeleteTwice", true, {nullptr, nullptr}, std::nullopt},
                             {"NewKeySetThenDeleted", false, {"2", nullptr}, std::nullopt},
                             {"NewKeySetDeletedSet", false, {"2", nullptr, "3"}, "3"},
                             {"DeleteMissing", false, {nullptr}, std::nullopt},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, InMemoryStoreBehavesLikeAFileStore) {
  auto store = PreferenceStore::InMemory();
  EXPECT_FALSE(store->IsPersistent());
  store->Set("a", "1");
  store->Commit();
  store->Delete("a");
  EXPECT_FALSE(store->Has("a"));
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace

namespace {

// Runs `body` as the unprivileged user "nobody" in a child process when the
// tests run as root, whom file permissions do not bind; else runs it here.
// The folder is handed to nobody first.
void AsUnprivileged(const fs::path& folder, const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
}

struct ReadOnlyCase {
  const char* name;
  bool folderReadOnly;  // else the file
  bool leaveLog;        // the last run was killed: its commits are still in the -wal file
  // SQLite's files beside the database exist and can be written, so only
  // making new files is refused: saving works.
  bool savesWork;
};

class PreferenceStoreReadOnlyTest : public PreferenceStoreTest,
                                    public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(PreferenceStoreReadOnlyTest, TheProgressIsPlayedAndTheFailureToSaveIsSaidOnce) {
  const ReadOnlyCase& c = GetParam();
  const fs::path data = temp.path() / "data";
  const fs::path file = data / "prefs.db";
  AsUnprivileged(temp.path(), [&] {
    fs::create_directory(data);
    if (c.leaveLog) {
      // Keep the last commit in the write-ahead log, as a killed run does.
      fflush(nullptr);
      pid_t writer = fork();
      if (writer == 0) {
        auto store = PreferenceStore::OpenFile(file);
        store->Set("Level", "7");
        store->Commit();
        _exit(0);  // no close, no checkpoint
      }
      int status = 0;
      waitpid(writer, &status, 0);
      ASSERT_TRUE(fs::exists(WithSuffixForTest(file, "-wal")));
    } else {
      auto store = PreferenceStore::OpenFile(file);
      store->Set("Level", "7");
      store->Close();
    }
    const fs::path locked = c.folderReadOnly ? data : file;
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    log.Clear();

    auto store = PreferenceStore::OpenFile(file);
    EXPECT_EQ(store->Get("Level"), "7");
    EXPECT_EQ(store->IsReadOnly(), !c.savesWork);
    store->Set("Level", "8");
    store->Commit();
    store->Commit();
    EXPECT_EQ(store->Get("Level"), "8");
    store->Close();
    EXPECT_TRUE(FilesStartingWith(data, "prefs.db.corrupt-").empty());
    if (c.savesWork) {
      fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
      EXPECT_EQ(log.Count(LogType::Error), 0);
      EXPECT_EQ(PreferenceStore::OpenFile(file)->Get("Level"), "8");
      return;
    }
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const std::string& message = log.entries.front().message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("nothing changed in this run is saved"), std::string::npos) << message;

    // Writable again, the file still holds the progress.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(PreferenceStore::OpenFile(file)->Get("Level"), "7");
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", false, false, false},
                                           ReadOnlyCase{"ReadOnlyFolder", true, false, false},
                                           ReadOnlyCase{"ReadOnlyFolderAfterAKill", true, true,
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another process holding the file exclusively (a second copy of the game
// starting, or a backup tool), for a moment or for good.
TEST_F(PreferenceStoreTest, AStoreLockedAtStartUpIsWaitedForThenReportedNeverSilentlyEmptied) {
  {
    auto store = PreferenceStore::OpenFile(File());
    store->Set("Level", "4");
    store->Close();
  }
  auto holdLock = [&](RawReader& other) {
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
  };
  {
    // Released after a moment: the store waits and opens normally.
    RawReader other(File());
    holdLock(other);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other.Close();
    });
    auto store = PreferenceStore::OpenFile(File());
    release.join();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_EQ(store->Get("Level"), "4");
    EXPECT_EQ(log.Count(LogType::Error), 0);
  }
  {
    // Held for good: after the wait the run says why, and the file is kept.
    RawReader other(File());
    holdLock(other);
    log.Clear();
    auto store = PreferenceStore::OpenFile(File());
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const std::string& message = log.entries.front().message;
    EXPECT_NE(message.find(File().string()), std::string::npos) << message;
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    EXPECT_FALSE(store->IsPersistent());
  }
  EXPECT_TRUE(FilesStartingWith(temp.path(), "prefs.db.corrupt-").empty());
  EXPECT_EQ(PreferenceStore::OpenFile(File())->Get("Level"), "4");
}

// The World commits at the end of every frame, so a crash loses at most the
// frame it happened in: another connection sees each frame's changes while
// the World still runs.
TEST_F(PreferenceStoreTest, EveryFrameIsCommittedWhileTheWorldRuns) {
  World world;
  auto& store = static_cast<PreferenceStore&>(world.AddService(PreferenceStore::OpenFile(File())));
  RawReader other(File());
  for (int frame = 1; frame <= 3; ++frame) {
    store.Set("Frame" + std::to_string(frame), "x");
    world.Step();
    EXPECT_EQ(other.Count(), frame);
  }
}

}  // namespace
