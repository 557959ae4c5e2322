// 1,000 entity saves in one frame, committed to a real SQLite file, against
// raw SQLite doing the same writes.
//
// BM_PerFrameCommit: 1,000 Set of distinct keys (~60-byte JSON values,
// as an entity's Save() writes them), then the end-of-frame Commit(): one
// transaction, WAL mode, synchronous=NORMAL.
//
// BM_RawOneTransaction is the headline baseline: the strongest fair way to
// write the same rows by hand. The same table (key TEXT PRIMARY KEY, value
// TEXT, WITHOUT ROWID), the same durability (WAL, synchronous=NORMAL: a
// commit survives a crash of the game, only a power loss can take the last
// ones), one BEGIN IMMEDIATE ... COMMIT around the 1,000 upserts, statements
// prepared once with SQLITE_PREPARE_PERSISTENT, text bound SQLITE_STATIC (no
// copies). Its argument says in which order the rows go in: 0 in the order
// the entities save, as our store writes them (the order of first change in
// the frame), 1 sorted by key (a B-tree may take sorted keys a little faster;
// both are shown so neither order flatters one side). There is no map in front of it: it knows
// every row changed, where our store has to find out per Set whether the value is new.
//
// BM_AutocommitFullSync: the naive way, kept for scale: the same 1,000 writes
// on a raw connection with the rollback journal and synchronous=FULL, one
// INSERT OR REPLACE (and so one transaction and its syncs) per save.
//
// Values alternate between two prepared sets from one iteration to the next,
// so every save really changes its row and no JSON formatting is timed.
// At start-up one frame of every way is written and the files are read back:
// they must hold the same rows, or the benchmarks stop with an error.
// Files live in a fresh folder under the system temp folder (a real disk:
// on tmpfs, syncs cost nothing and the full-sync baseline would flatter itself).
// Times are wall-clock (UseRealTime): a sync is waiting, not CPU time.
//
// Run: cmake --preset bench && cmake --build --preset bench --target EntitySaveBench
//      && build/bench/bench/EntitySaveBench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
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

// The raw connections of the baselines: a prepared upsert on the same table,
// and the journal and sync settings given.
class RawConnection {
 public:
  RawConnection(const fs::path& file, const char* settings) {
    Check(sqlite3_open(file.c_str(), &db_));
    Check(sqlite3_exec(db_, settings, nullptr, nullptr, nullptr));
    Check(sqlite3_exec(db_,
                       "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL,"
                       " value TEXT NOT NULL) WITHOUT ROWID",
                       nullptr, nullptr, nullptr));
    Prepare("INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)", &upsert_);
    Prepare("BEGIN IMMEDIATE", &begin_);
    Prepare("COMMIT", &commit_);
  }
  ~RawConnection() {
    for (sqlite3_stmt* s : {upsert_, begin_, commit_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Upsert(const std::string& key, const std::string& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, value.data(), int(value.size()), SQLITE_STATIC);
    Run(upsert_);
  }
  void Begin() { Run(begin_); }
  void Commit() { Run(commit_); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  void Prepare(const char* sql, sqlite3_stmt** out) {
    Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr));
  }
  void Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

constexpr const char* kFairSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
constexpr const char* kNaiveSettings = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";

// The save order of the entities, or the keys sorted.
std::vector<int> WriteOrder(bool sorted) {
  const Saves& saves = TheSaves();
  std::vector<int> order(kSaves);
  for (int i = 0; i < kSaves; ++i) order[size_t(i)] = i;
  if (sorted) {
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return saves.keys[size_t(a)] < saves.keys[size_t(b)]; });
  }
  return order;
}

// One frame of each way of writing.
void OurFrame(Platform::PreferenceStore& store, int version) {
  const Saves& saves = TheSaves();
  const auto& values = saves.values[size_t(version)];
  for (int i = 0; i < kSaves; ++i) store.Set(saves.keys[size_t(i)], values[size_t(i)]);
  store.Commit();
}

void RawFrame(RawConnection& raw, const std::vector<int>& order, int version) {
  const Saves& saves = TheSaves();
  const auto& values = saves.values[size_t(version)];
  raw.Begin();
  for (int i : order) raw.Upsert(saves.keys[size_t(i)], values[size_t(i)]);
  raw.Commit();
}

void AutocommitFrame(RawConnection& raw, int version) {
  const Saves& saves = TheSaves();
  const auto& values = saves.values[size_t(version)];
  for (int i = 0; i < kSaves; ++i) raw.Upsert(saves.keys[size_t(i)], values[size_t(i)]);
}

// Every row of a database file, read back with a fresh connection.
std::map<std::string, std::string> RowsOf(const fs::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                 reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

// Writes one frame every way and compares the files; an empty string when
// they all hold the same 1,000 rows.
std::string CheckSameRows() {
  TempFolder folder;
  const fs::path ours = folder.path() / "ours.db";
  {
    auto store = Platform::PreferenceStore::OpenFile(ours);
    OurFrame(*store, 1);
    store->Close();
  }
  const auto expected = RowsOf(ours);
  if (expected.size() != size_t(kSaves)) return "our store did not write every save";
  for (int sorted = 0; sorted < 2; ++sorted) {
    const fs::path file = folder.path() / ("raw" + std::to_string(sorted) + ".db");
    {
      RawConnection raw(file, kFairSettings);
      RawFrame(raw, WriteOrder(sorted != 0), 1);
    }
    if (RowsOf(file) != expected) return "the one-transaction baseline wrote other rows";
  }
  const fs::path naive = folder.path() / "naive.db";
  {
    RawConnection raw(naive, kNaiveSettings);
    AutocommitFrame(raw, 1);
  }
  if (RowsOf(naive) != expected) return "the autocommit baseline wrote other rows";
  return {};
}

// True when the start-up check passed; otherwise the benchmark is skipped.
// A raw connection that fails throws; that is a failed check too.
std::string CheckSameRowsOrReason() {
  try {
    return CheckSameRows();
  } catch (const std::exception& e) {
    return std::string("SQLite failed during the start-up check: ") + e.what();
  }
}

bool SameRowsOrSkip(benchmark::State& state) {
  static const std::string problem = CheckSameRowsOrReason();
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void BM_PerFrameCommit(benchmark::State& state) {
  if (!SameRowsOrSkip(state)) return;
  TempFolder folder;
  auto store = Platform::PreferenceStore::OpenFile(folder.path() / "prefs.db");
  int version = 0;
  for (auto _ : state) {
    OurFrame(*store, version);
    version ^= 1;
  }
  store->Close();
  state.SetItemsProcessed(state.iterations() * kSaves);
}

void BM_RawOneTransaction(benchmark::State& state) {
  if (!SameRowsOrSkip(state)) return;
  TempFolder folder;
  RawConnection raw(folder.path() / "prefs.db", kFairSettings);
  const std::vector<int> order = WriteOrder(state.range(0) != 0);
  int version = 0;
  for (auto _ : state) {
    RawFrame(raw, order, version);
    version ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kSaves);
  state.SetLabel(state.range(0) ? "key order" : "save order");
}

void BM_AutocommitFullSync(benchmark::State& state) {
  if (!SameRowsOrSkip(state)) return;
  TempFolder folder;
  RawConnection raw(folder.path() / "prefs.db", kNaiveSettings);
  int version = 0;
  for (auto _ : state) {
    AutocommitFrame(raw, version);
    version ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kSaves);
}

}  // namespace

BENCHMARK(BM_PerFrameCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutocommitFullSync)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
