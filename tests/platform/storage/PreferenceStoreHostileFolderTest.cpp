// The preference store in a data folder a curious player or a hostile machine
// has been at: companion files that are not files, links out of the folder,
// paths SQLite cannot open, SQL the store did not write, a store deleted
// while the game runs, a second copy of the game on the same folder. The
// saved progress is never moved aside for what is not the database's own
// fault, never overwritten by a copy that does not hold the folder, and
// nothing is created outside the folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

const char* const kLevelKey = "__ENTITY(GameData)#default";
const char* const kLevel = R"({"Level":9,"LastLevels":["Level 4"]})";

int Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    out.push_back(entry.path().filename().string());
  }
  return out;
}

bool AnyNameHas(const fs::path& folder, const std::string& part) {
  for (const std::string& name : Names(folder)) {
    if (name.find(part) != std::string::npos) return true;
  }
  return false;
}

class PreferenceStoreHostileFolderTest : public ::testing::Test {
 protected:
  fs::path Data() const { return temp / "data"; }
  fs::path File() const { return Data() / "preferences.sqlite"; }
  void SetUp() override {
    fs::create_directory(Data());
    auto store = PreferenceStore::OpenFile(File());
    store->Set(kLevelKey, kLevel);
    store->Close();
    log.Clear();
  }
  TestSupport::TempFolder temp{"cyclone-hostile"};
  CapturingLogSink log;
};

// What a hostile folder does to a healthy store, and what the store must do.
struct HostileCase {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& outside)> make;
  bool progressPlayed;  // the saved level is read
  bool saves;           // this run's changes reach the file
  const char* message;  // part of the one error line ("" for none)
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

fs::path Companion(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

const HostileCase kHostileCases[] = {
    {"LogIsADirectory",
     [](const fs::path& f, const fs::path&) { fs::create_directory(Companion(f, "-wal")); }, true,
     false, "-wal\" is a directory"},
    {"SharedMemoryIsAFifo",
     [](const fs::path& f, const fs::path&) { mkfifo(Companion(f, "-shm").c_str(), 0644); }, true,
     false, "-shm\" is a FIFO"},
    {"JournalIsADirectory",
     [](const fs::path& f, const fs::path&) { fs::create_directory(Companion(f, "-journal")); },
     true, false, "-journal\" is a directory"},
    {"LogIsALinkOutOfTheFolder",
     [](const fs::path& f, const fs::path& outside) {
       fs::create_symlink(outside / "elsewhere-wal", Companion(f, "-wal"));
     },
     true, false, "-wal\" is a link"},
    {"StoreIsALinkToDevZero",
     [](const fs::path& f, const fs::path&) {
       fs::rename(f, fs::path(f) += ".real");
       fs::create_symlink("/dev/zero", f);
     },
     false, false, "link out of the data folder"},
    {"StoreIsALinkOutOfTheFolder",
     [](const fs::path& f, const fs::path& outside) {
       fs::copy_file(f, outside / "copy.sqlite");
       fs::remove(f);
       fs::create_symlink(outside / "copy.sqlite", f);
     },
     false, false, "link out of the data folder"},
    {"StoreIsALinkInsideTheFolder",
     [](const fs::path& f, const fs::path&) {
       fs::rename(f, fs::path(f).replace_filename("real.sqlite"));
       fs::create_symlink("real.sqlite", f);
     },
     true, true, ""},
    {"StoreIsADanglingLink",
     [](const fs::path& f, const fs::path&) {
       fs::remove(f);
       fs::create_symlink("nowhere.sqlite", f);
     },
     false, false, "link to a missing"},
};

class PreferenceStoreHostileCaseTest : public PreferenceStoreHostileFolderTest,
                                       public ::testing::WithParamInterface<HostileCase> {};

TEST_P(PreferenceStoreHostileCaseTest, TheProgressIsKeptAndNothingIsWrittenOutsideTheFolder) {
  const HostileCase& c = GetParam();
  const fs::path outside = temp / "outside";
  fs::create_directory(outside);
  c.make(File(), outside);
  const auto outsideBefore = Names(outside);
  {
    auto store = PreferenceStore::OpenFile(File());
    EXPECT_EQ(store->Get(kLevelKey), c.progressPlayed ? kLevel : "");
    store->Set("Frame", "1");
    store->Commit();
    EXPECT_EQ(store->HasUnsavedProgress(), !c.saves);
    if (*c.message) {
      ASSERT_EQ(log.Count(LogType::Error), 1);
      const std::string& line = log.entries.front().message;
      EXPECT_NE(line.find(c.message), std::string::npos) << line;
      EXPECT_NE(line.find("preferences.sqlite"), std::string::npos) << line;
    } else {
      EXPECT_EQ(log.Count(LogType::Error), 0);
    }
    store->Close();
  }
  EXPECT_FALSE(AnyNameHas(Data(), "corrupt")) << "a healthy store was moved aside";
  EXPECT_EQ(Names(outside), outsideBefore) << "a file was made outside the data folder";
  EXPECT_FALSE(fs::exists("/dev/zero-journal"));
  EXPECT_FALSE(fs::exists("/dev/zero-wal"));
  // The hostile thing gone, the progress is all there (and this run's change
  // only if it was reported saved).
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = Companion(File(), suffix);
    if (!fs::is_regular_file(fs::symlink_status(companion))) fs::remove_all(companion);
  }
  if (fs::is_symlink(File()) && !c.saves) {
    fs::remove(File());
    if (fs::exists(fs::path(File()) += ".real")) fs::rename(fs::path(File()) += ".real", File());
    if (fs::exists(outside / "copy.sqlite")) fs::copy_file(outside / "copy.sqlite", File());
  }
  if (!fs::exists(File())) return;  // the dangling link: nothing was there to keep
  auto store = PreferenceStore::OpenFile(File());
  EXPECT_EQ(store->Get(kLevelKey), kLevel);
  EXPECT_EQ(store->Has("Frame"), c.saves);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreHostileCaseTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Not a file in the database's place: that is the database's own fault and it
// holds no progress, so it is moved aside and a fresh store saves.
TEST_F(PreferenceStoreHostileFolderTest, AFifoInTheStoresPlaceIsMovedAsideWithoutHanging) {
  fs::remove(File());
  ASSERT_EQ(mkfifo(File().c_str(), 0644), 0);
  auto store = PreferenceStore::OpenFile(File());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(log.Count(LogType::Error, "FIFO"), 1);
  EXPECT_TRUE(AnyNameHas(Data(), "preferences.sqlite.corrupt-"));
  store->Set("Frame", "1");
  store->Commit();
  EXPECT_FALSE(store->HasUnsavedProgress());
}

TEST_F(PreferenceStoreHostileFolderTest, APathLongerThanSqliteOpensIsRefusedWithTheReason) {
  fs::path deep = Data();
  while (deep.native().size() < 700) deep /= std::string(100, 'd');
  fs::create_directories(deep);
  auto store = PreferenceStore::OpenFile(deep / "preferences.sqlite");
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(log.Count(LogType::Error), 1);
  const std::string& line = log.entries.front().message;
  EXPECT_NE(line.find("bytes long"), std::string::npos) << line;
  EXPECT_NE(line.find("shorter path"), std::string::npos) << line;
  store->Set("Frame", "1");
  store->Commit();
  EXPECT_TRUE(store->HasUnsavedProgress());
}

// SQL a hand-edited store carries: the store runs none of it. The file is set
// aside with everything in it and the records go on in a fresh store.
struct ForeignSqlCase {
  const char* name;
  const char* sql;
  const char* named;  // what the message names
  friend void PrintTo(const ForeignSqlCase& c, std::ostream* os) { *os << c.name; }
};

class PreferenceStoreForeignSqlTest : public PreferenceStoreHostileFolderTest,
                                      public ::testing::WithParamInterface<ForeignSqlCase> {};

TEST_P(PreferenceStoreForeignSqlTest, ForeignSqlNeverRunsAndTheRecordsAreKept) {
  ASSERT_EQ(Exec(File(), GetParam().sql), SQLITE_OK);
  {
    auto store = PreferenceStore::OpenFile(File());
    EXPECT_EQ(store->Get(kLevelKey), kLevel);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const std::string& line = log.entries.front().message;
    EXPECT_NE(line.find(GetParam().named), std::string::npos) << line;
    EXPECT_NE(line.find("unknown-schema"), std::string::npos) << line;
    store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":500})");
    store->Commit();
    EXPECT_FALSE(store->HasUnsavedProgress());
  }
  auto store = PreferenceStore::OpenFile(File());
  EXPECT_EQ(store->Get(kLevelKey), kLevel) << "a trigger or the rebuild changed the records";
  EXPECT_EQ(store->Get("__ENTITY(CurrencyData)#default"), R"({"Gold":500})");
  EXPECT_EQ(log.Count(LogType::Error), 1) << "the fresh store holds only the store's table";
  EXPECT_TRUE(AnyNameHas(Data(), "preferences.sqlite.unknown-schema-"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreForeignSqlTest,
    ::testing::Values(
        ForeignSqlCase{"WipingTrigger",
                       "CREATE TRIGGER wipe AFTER INSERT ON preferences BEGIN "
                       "UPDATE preferences SET value = '{}'; END",
                       "trigger \"wipe\""},
        ForeignSqlCase{"ExtraTable", "CREATE TABLE extra(x); INSERT INTO extra VALUES (1)",
                       "table \"extra\""},
        ForeignSqlCase{"View", "CREATE VIEW everything AS SELECT * FROM preferences",
                       "view \"everything\""},
        ForeignSqlCase{"Index", "CREATE INDEX byValue ON preferences(value)", "index \"byValue\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The player deletes the store (or the whole folder's files) while playing.
TEST_F(PreferenceStoreHostileFolderTest, AStoreDeletedWhileTheGameRunsIsWrittenAnew) {
  auto store = PreferenceStore::OpenFile(File());
  store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":1})");
  store->Commit();
  for (const std::string& name : Names(Data())) {
    if (name.rfind("preferences.sqlite", 0) == 0) fs::remove(Data() / name);
  }
  store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":2})");
  store->Commit();
  EXPECT_FALSE(store->HasUnsavedProgress());
  EXPECT_EQ(log.Count(LogType::Warning, "deleted or replaced"), 1);
  ASSERT_TRUE(fs::exists(File()));
  store->Set("Frame", "3");
  store->Commit();
  store->Close();
  auto reopened = PreferenceStore::OpenFile(File());
  EXPECT_EQ(reopened->Get(kLevelKey), kLevel);
  EXPECT_EQ(reopened->Get("__ENTITY(CurrencyData)#default"), R"({"Gold":2})");
  EXPECT_EQ(reopened->Get("Frame"), "3");
}

// Two copies of the game on one folder: the first holds it for its whole run;
// the second plays the saved progress, says why it saves nothing, and never
// overwrites the first. Once the first is gone the folder is free again.
TEST_F(PreferenceStoreHostileFolderTest, ASecondCopyOnTheFolderPlaysReadOnlyAndNeverOverwrites) {
  auto first = PreferenceStore::OpenFile(File());
  ASSERT_FALSE(first->IsReadOnly());
  first->Set(kLevelKey, R"({"Level":10,"LastLevels":[]})");
  first->Commit();
  {
    auto second = PreferenceStore::OpenFile(File());
    EXPECT_TRUE(second->IsReadOnly());
    EXPECT_EQ(second->Get(kLevelKey), R"({"Level":10,"LastLevels":[]})");
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const std::string& line = log.entries.front().message;
    EXPECT_NE(line.find("another copy of the game"), std::string::npos) << line;
    EXPECT_NE(line.find("nothing changed in this run is saved"), std::string::npos) << line;
    second->Set(kLevelKey, R"({"Level":0,"LastLevels":[]})");
    for (int frame = 0; frame < 300; ++frame) second->Commit();
    EXPECT_TRUE(second->HasUnsavedProgress());
  }
  // The same from another process.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto other = PreferenceStore::OpenFile(File());
    other->Set(kLevelKey, R"({"Level":0,"LastLevels":[]})");
    other->Close();
    _exit(other->IsReadOnly() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could write";
  first->Set("Frame", "2");
  first->Commit();
  EXPECT_FALSE(first->HasUnsavedProgress());
  first->Close();
  auto later = PreferenceStore::OpenFile(File());
  EXPECT_FALSE(later->IsReadOnly()) << "a closed store still holds the folder";
  EXPECT_EQ(later->Get(kLevelKey), R"({"Level":10,"LastLevels":[]})");
  EXPECT_EQ(later->Get("Frame"), "2");
}

}  // namespace
