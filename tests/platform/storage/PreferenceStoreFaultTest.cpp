// The preference store when the disk fails under it: reads that fail part-way
// through loading, writes that fail for space, and a real full disk. What a
// player must be able to count on: a commit that succeeded is never lost, a
// store that could not read everything never writes over the file, and
// HasUnsavedProgress() says when progress is not on disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/FaultyFileLayer.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Records like the game's: enough rows to span several pages.
std::map<std::string, std::string> Records() {
  std::map<std::string, std::string> out;
  out["__ENTITY(GameData)#default"] = R"({"Level":12,"LastLevels":["_Level 3"]})";
  out["__ENTITY(CurrencyData)#default"] = R"({"Gold":4321})";
  for (int i = 0; i < 60; ++i)
    out["extra" + std::to_string(i)] = std::string(200, char('a' + i % 26));
  return out;
}

class PreferenceStoreFaultTest : public ::testing::Test {
 protected:
  fs::path File() const { return temp / "preferences.sqlite"; }
  void WriteRecords() {
    auto store = PreferenceStore::OpenFile(File());
    for (const auto& [key, value] : Records()) store->Set(key, value);
    store->Close();
  }
  void ExpectRecordsOnDisk() {
    auto store = PreferenceStore::OpenFile(File());
    for (const auto& [key, value] : Records()) EXPECT_EQ(store->Get(key), value) << key;
  }
  TestSupport::TempFolder temp{"cyclone-store-fault"};
  CapturingLogSink log;
};

// A read fails at every point of loading in turn, once or for good. The store
// either holds every record or cannot write; the file keeps every record and
// is never moved aside, whatever the run then saves.
TEST_F(PreferenceStoreFaultTest, AReadErrorWhileLoadingNeverWritesAPartialStoreOverTheRecords) {
  WriteRecords();
  int readsOfAFullLoad = 0;
  {
    TestSupport::FaultyFileLayer layer;
    PreferenceStore::OpenFile(File())->Close();
    readsOfAFullLoad = layer.Reads();
  }
  ASSERT_GT(readsOfAFullLoad, 5);
  for (bool once : {true, false}) {
    for (int after = 0; after < readsOfAFullLoad; ++after) {
      SCOPED_TRACE(std::string(once ? "one read fails" : "all reads fail") + " after " +
                   std::to_string(after) + " reads");
      {
        TestSupport::FaultyFileLayer layer;
        layer.FailReadsAfter(after, once);
        auto store = PreferenceStore::OpenFile(File());
        const bool complete =
            store->Get("extra59") == Records()["extra59"] &&
            store->Get("__ENTITY(GameData)#default") == Records()["__ENTITY(GameData)#default"];
        const bool writes = store->IsPersistent() && !store->IsReadOnly();
        EXPECT_TRUE(complete || !writes) << "a partial store that can write";
        // The game's first frame saves its records (defaults, if it read none).
        store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":4321})");
        store->Set("__ENTITY(GameData)#default", complete ? Records()["__ENTITY(GameData)#default"]
                                                          : R"({"Level":0,"LastLevels":[]})");
        store->Set("Frame", "1");
        store->Commit();
        EXPECT_EQ(store->HasUnsavedProgress(), !writes);
        store->Close();
      }
      ExpectRecordsOnDisk();
      for (const auto& entry : fs::directory_iterator(temp.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
      }
      if (HasFailure()) return;  // the file is spoilt for the later rounds
    }
  }
}

// Writes fail for space at every point of a commit in turn. A commit after
// which HasUnsavedProgress() was false is in the file, even when the run then
// ends with the disk still full; when the disk has room again, a later commit
// saves everything by itself.
TEST_F(PreferenceStoreFaultTest, AFullDiskLosesNothingSavedAndTheStoreCatchesUpWhenSpaceReturns) {
  for (bool spaceReturns : {true, false}) {
    for (int after = 0; after < 12; ++after) {
      SCOPED_TRACE(std::string(spaceReturns ? "space returns" : "the run ends on a full disk") +
                   ", writes fail after " + std::to_string(after));
      fs::remove_all(temp / "round");
      fs::create_directory(temp / "round");
      const fs::path file = temp / "round" / "preferences.sqlite";
      std::string saved;
      {
        TestSupport::FaultyFileLayer layer;
        auto store = PreferenceStore::OpenFile(file);
        store->Set("Level", "1");
        store->Commit();
        ASSERT_FALSE(store->HasUnsavedProgress());
        saved = "1";
        layer.FailWritesAfter(after);
        for (int level = 2; level <= 30; ++level) {
          store->Set("Level", std::to_string(level));
          store->Commit();
          if (!store->HasUnsavedProgress()) saved = std::to_string(level);
        }
        EXPECT_GT(layer.Faults(), 0);
        EXPECT_TRUE(store->HasUnsavedProgress());
        EXPECT_EQ(log.Count(LogType::Error, "could not save"), 1) << "one line per failure streak";
        if (spaceReturns) {
          layer.Heal();
          store->Set("Gold", "77");
          store->Commit();
          EXPECT_FALSE(store->HasUnsavedProgress()) << "the store did not catch up";
          EXPECT_TRUE(log.Contains("saves again"));
          saved = "30";
        }
        store->Close();
        EXPECT_EQ(store->HasUnsavedProgress(), !spaceReturns);
      }
      auto reopened = PreferenceStore::OpenFile(file);
      EXPECT_EQ(reopened->Get("Level"), saved);
      EXPECT_EQ(reopened->Get("Gold"), spaceReturns ? "77" : "");
      log.Clear();
    }
  }
}

// The disk is full when the game starts on a fresh folder: the run plays,
// says nothing is saved yet, and once there is room the store opens for
// writing by itself and saves the whole run.
TEST_F(PreferenceStoreFaultTest, AStoreThatCouldNotBeCreatedForSpaceIsCreatedOnceThereIsRoom) {
  TestSupport::FaultyFileLayer layer;
  layer.FailWritesAfter(0);
  auto store = PreferenceStore::OpenFile(File());
  store->Set("Level", "1");
  store->Commit();
  EXPECT_TRUE(store->HasUnsavedProgress());
  layer.Heal();
  for (int frame = 2; frame <= 300 && store->HasUnsavedProgress(); ++frame) {
    store->Set("Level", std::to_string(frame));
    store->Commit();
  }
  EXPECT_FALSE(store->HasUnsavedProgress()) << "the store never became writable";
  const std::string level = store->Get("Level");
  store->Close();
  EXPECT_EQ(PreferenceStore::OpenFile(File())->Get("Level"), level);
  EXPECT_TRUE(log.Contains("can be written again") || log.Contains("saves again"));
}

// A real full disk: a 200 KB folder. The write-ahead log must stay small, so
// a long run of frames saves every one of them; when the last bytes are taken
// commits fail, and when they come back the store catches up by itself.
class PreferenceStoreTinyDiskTest : public PreferenceStoreFaultTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root (CI runs these as root)";
    folder = temp / "tiny";
    fs::create_directory(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=200k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2(folder.c_str(), MNT_DETACH);
  }
  // Takes every free byte of the folder; returns the file that holds them.
  fs::path FillDisk() {
    const fs::path filler = folder / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) out.flush();
    return filler;
  }
  fs::path folder;
  bool mounted = false;
};

std::string GameRecord(int frame) {
  return R"({"Level":)" + std::to_string(frame) + R"(,"LastLevels":["_Level 1","Level 2"]})";
}

TEST_F(PreferenceStoreTinyDiskTest, TheLogStaysSmallAndTheStoreRecoversWhenSpaceReturns) {
  const fs::path file = folder / "preferences.sqlite";
  auto store = PreferenceStore::OpenFile(file);
  ASSERT_TRUE(store->IsPersistent());
  // Thousands of frames that each change the records, as play does.
  for (int frame = 1; frame <= 3000; ++frame) {
    store->Set("__ENTITY(GameData)#default", GameRecord(frame));
    store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":)" + std::to_string(frame * 7) + "}");
    store->Commit();
    ASSERT_FALSE(store->HasUnsavedProgress()) << "frame " << frame << " was not saved";
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);

  const fs::path filler = FillDisk();
  for (int frame = 3001; frame <= 3100; ++frame) {
    store->Set("__ENTITY(GameData)#default", GameRecord(frame));
    store->Set("big" + std::to_string(frame), std::string(500, 'b'));
    store->Commit();
  }
  EXPECT_TRUE(store->HasUnsavedProgress());
  EXPECT_EQ(log.Count(LogType::Error, "could not save"), 1);

  fs::remove(filler);
  store->Set("__ENTITY(GameData)#default", GameRecord(3101));
  store->Commit();
  EXPECT_FALSE(store->HasUnsavedProgress()) << "the store did not catch up when space returned";
  store->Close();
  auto reopened = PreferenceStore::OpenFile(file);
  EXPECT_EQ(reopened->Get("__ENTITY(GameData)#default"), GameRecord(3101));
  EXPECT_EQ(reopened->Get("big3100"), std::string(500, 'b'));
  EXPECT_TRUE(reopened->IsPersistent());
}

// When HasUnsavedProgress() is true: one row per way a store can fail to save.
struct UnsavedCase {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path& folder)> open;
  bool unsaved;  // after a change and a commit
};

const UnsavedCase kUnsavedCases[] = {
    {"HealthyFile",
     [](const fs::path& f) { return PreferenceStore::OpenFile(f / "preferences.sqlite"); }, false},
    {"InMemoryForTests", [](const fs::path&) { return PreferenceStore::InMemory(); }, false},
    {"FolderMissing",
     [](const fs::path& f) { return PreferenceStore::OpenFile(f / "missing" / "p.sqlite"); }, true},
    {"PathTooLong",
     [](const fs::path& f) {
       return PreferenceStore::OpenFile(f / std::string(600, 'd') / "preferences.sqlite");
     },
     true},
    {"ClosedThenChanged",
     [](const fs::path& f) {
       auto store = PreferenceStore::OpenFile(f / "preferences.sqlite");
       store->Close();
       return store;
     },
     true},
};

class PreferenceStoreUnsavedTest : public PreferenceStoreFaultTest,
                                   public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(PreferenceStoreUnsavedTest, SaysWhetherAChangeIsOnDisk) {
  auto store = GetParam().open(temp.path());
  EXPECT_FALSE(store->HasUnsavedProgress()) << "nothing was changed yet";
  store->Set("Level", "3");
  store->Commit();
  EXPECT_EQ(store->HasUnsavedProgress(), GetParam().unsaved);
  store->Commit();
  EXPECT_EQ(store->HasUnsavedProgress(), GetParam().unsaved) << "it stays until saved";
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreUnsavedTest, ::testing::ValuesIn(kUnsavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
