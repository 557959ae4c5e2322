// 1,000 entity saves in one frame, committed to a real SQLite file, against
// the plain way of writing them: one autocommit transaction per save with a
// full disk sync each.
//
// BM_PerFrameCommit: 1,000 Set of distinct keys (~60-byte JSON values,
// as an entity's Save() writes them), then the end-of-frame Commit(): one
// transaction, WAL mode, synchronous=NORMAL.
// BM_AutocommitFullSync: the same 1,000 writes on a raw sqlite3 connection,
// rollback journal, synchronous=FULL, one INSERT OR REPLACE (and so one
// transaction and its syncs) per save.
//
// Values alternate between two prepared sets from one iteration to the next,
// so every save really changes its row and no JSON formatting is timed.
// Files live in a fresh folder under the system temp folder (a real disk:
// on tmpfs, syncs cost nothing and the baseline would flatter itself).
//
// Run: cmake --preset bench && cmake --build --preset bench --target EntitySaveBench
//      && build/bench/bench/EntitySaveBench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 1000;

// A fresh folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "cyclone-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Saves {
  std::vector<std::string> keys;
  std::array<std::vector<std::string>, 2> values;  // two versions of every value

  Saves() {
    for (int i = 0; i < kSaves; ++i) {
      keys.push_back("__ENTITY(PlayerData)#entity" + std::to_string(i));
      for (int v = 0; v < 2; ++v) {
        values[v].push_back(R"({"PowerLevel":)" + std::to_string(3 + v) +
                            R"(,"WidthLevel":2,"IncomeLevel":)" + std::to_string(i % 50) +
                            R"(,"Gold":1250})");
      }
    }
  }
};

const Saves& TheSaves() {
  static const Saves saves;
  return saves;
}

void BM_PerFrameCommit(benchmark::State& state) {
  const Saves& saves = TheSaves();
  TempFolder folder;
  auto store = Platform::PreferenceStore::OpenFile(folder.path() / "prefs.db");
  int version = 0;
  for (auto _ : state) {
    const auto& values = saves.values[version];
    for (int i = 0; i < kSaves; ++i) store->Set(saves.keys[i], values[i]);
    store->Commit();
    version ^= 1;
  }
  store->Close();
  state.SetItemsProcessed(state.iterations() * kSaves);
}

void BM_AutocommitFullSync(benchmark::State& state) {
  const Saves& saves = TheSaves();
  TempFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open((folder.path() / "prefs.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
               "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
               " WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)", -1,
                     &upsert, nullptr);
  int version = 0;
  for (auto _ : state) {
    const auto& values = saves.values[version];
    for (int i = 0; i < kSaves; ++i) {
      sqlite3_bind_text(upsert, 1, saves.keys[i].c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert, 2, values[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(upsert);
    }
    version ^= 1;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kSaves);
}

}  // namespace

BENCHMARK(BM_PerFrameCommit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AutocommitFullSync)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
