// The local analytics service on the game's thread: what LogEvent costs the caller, and whether a
// burst of events all reaches the file.
//
//   build/release/bench/sdk/analytics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
//
// BM_LogEvent: one call as the game makes it (a short name, the writer thread running beside),
// the median of the repetitions is the figure (goal: under 1 us). BM_HundredThousandEvents: 100,000
// calls then the wait until the writer has them in the file; the counter `lost` must be 0.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/sdk/local_analytics.h"
#include "tests/support/temporary_folder.h"

namespace {

std::size_t CountLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

void BM_LogEvent(benchmark::State& state) {
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  {
    engine::sdk::LocalAnalytics analytics({}, folder / "analytics.jsonl");
    const std::string name = "dinocity_gmply3";
    for (auto _ : state) analytics.LogEvent(name);
    analytics.WaitUntilWritten();
    state.counters["written"] = static_cast<double>(analytics.EventsWritten());
  }
}
BENCHMARK(BM_LogEvent)->Unit(benchmark::kNanosecond);

void BM_HundredThousandEvents(benchmark::State& state) {
  constexpr std::size_t kEvents = 100'000;
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  std::size_t lost = 0;
  for (auto _ : state) {
    const auto file = folder / "analytics.jsonl";
    std::filesystem::remove(file);
    {
      engine::sdk::LocalAnalytics analytics({}, file);
      for (std::size_t i = 0; i < kEvents; ++i) analytics.LogEvent("main_menu");
      analytics.WaitUntilWritten();
    }
    lost += kEvents - CountLines(file);
  }
  state.counters["lost"] = static_cast<double>(lost);
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(kEvents * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredThousandEvents)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetMinimumLevel(engine::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
