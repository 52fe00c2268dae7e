// Cost of the preference store's write-through: each SetInt is one committed SQLite transaction
// (WAL, synchronous=NORMAL). The goal is 1,000 writes in under 50 ms. The store lives in the
// system temp folder (TMPDIR): put that on the disk the game would use for a real figure.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWritesPerBatch = 1000;
// About as many distinct keys as the game writes.
constexpr int kKeys = 64;

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("DinoUnlock" + std::to_string(i));
  return keys;
}

void RunBatches(benchmark::State& state, engine::prefs::PreferenceStore& store) {
  const std::vector<std::string> keys = Keys();
  std::int32_t value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWritesPerBatch; ++i)
      store.SetInt(keys[static_cast<std::size_t>(i % kKeys)], ++value);
  }
  state.counters["writes/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWritesPerBatch,
                                                  benchmark::Counter::kIsRate);
}

// One iteration is 1,000 writes: the reported time is the time per 1,000.
void BM_SqliteSetInt1000(benchmark::State& state) {
  const test::TemporaryFolder folder;
  engine::prefs::OpenResult opened = engine::prefs::OpenSqliteStore(folder.Path() / "prefs.db");
  if (!opened.store) {
    state.SkipWithError(opened.message.c_str());
    return;
  }
  RunBatches(state, *opened.store);
}
BENCHMARK(BM_SqliteSetInt1000)->Unit(benchmark::kMillisecond);

// The same batch without a disk, to show what the write-through costs.
void BM_MemorySetInt1000(benchmark::State& state) {
  const auto store = engine::prefs::MakeMemoryStore();
  RunBatches(state, *store);
}
BENCHMARK(BM_MemorySetInt1000)->Unit(benchmark::kMillisecond);

// Opening a store of 200 keys: lock, integrity check, read all, at each game start.
void BM_SqliteOpen200Keys(benchmark::State& state) {
  const test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "prefs.db";
  {
    const auto store = engine::prefs::OpenSqliteStore(file).store;
    if (!store) {
      state.SkipWithError("cannot create the store");
      return;
    }
    for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) {
    const auto store = engine::prefs::OpenSqliteStore(file).store;
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_SqliteOpen200Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
