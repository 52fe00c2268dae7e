// engine/sdk/local_analytics: the local analytics service, an AnalyticsSdk that records events in
// a file of the data folder ("analytics.jsonl") and reaches no backend.
//
// Contract
// - CheckAndFixDependenciesAsync starts a worker thread that completes the task after `checkDelay`
//   seconds with `status` (0, available, by default) and runs the continuation there. The
//   continuation may run at any time until this service is destroyed, so it must capture what
//   outlives its caller (a shared atomic), never a component's `this`. Destroying the service
//   cancels checks still waiting: their continuations never run.
//   With `checkOnCaller` the check completes inside the call instead, so a continuation attached
//   to the returned task runs at once on the attaching thread: scripted and bot runs record the
//   same events every run, whatever the machine's speed.
// - LogEvent hands the event to the background writer (detail/event_writer.h: never touches the
//   disk on the calling thread; in the file within about 100 ms). It throws std::runtime_error
//   when `logEventThrows` is set, and once a write of the file has failed.
// - Event file: one JSON object a line, appended, with the UTC time of the call, the run id, the
//   sequence number in the run (from 1) and the name:
//   {"time":"2026-12-23T18:25:47.123Z","run":"20261223T182540Z-5f3a9c01","seq":1,"name":"main_menu"}
// - Owned by the world (a System with no stage work), so it lives exactly as long as the objects
//   that call it; the destructor writes every event handed over.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/sdk/analytics_sdk.h"

namespace engine::sdk {

// Appends `text` as a JSON string (quoted, escaped; bytes that are not UTF-8 become U+FFFD), as
// the event file writes names.
void AppendJsonString(std::string& out, std::string_view text);

struct LocalAnalyticsSettings {
  DependencyStatus status = DependencyStatus::Available;  // what the dependency check reports
  double checkDelay = 0.2;                                // seconds until it does
  bool checkOnCaller = false;                             // completes inside the call, no delay
  bool logEventThrows = false;                            // every LogEvent throws
};

namespace detail {
class EventWriter;
class LocalDependencyTask;
}  // namespace detail

class LocalAnalytics final : public System, public AnalyticsSdk {
 public:
  // `runId` empty: a new one (NewRunId).
  LocalAnalytics(LocalAnalyticsSettings settings, std::filesystem::path eventFile, std::string runId = "");
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  std::shared_ptr<DependencyTask> CheckAndFixDependenciesAsync() override;
  std::shared_ptr<AnalyticsApp> GetDefaultApplication() override;
  void LogEvent(std::string_view name) override;

  void RunStage(Stage, World&) override {}

  const LocalAnalyticsSettings& Settings() const { return settings; }
  const std::string& RunId() const { return runId; }
  const std::filesystem::path& EventFile() const { return eventFile; }
  // Blocks until every event handed over so far is in the file (or writing failed): tools, tests.
  void WaitUntilWritten();
  std::uint64_t EventsWritten() const;

  // "20261223T182540Z-5f3a9c01": the UTC start and 32 random bits.
  static std::string NewRunId();

 private:
  const LocalAnalyticsSettings settings;
  const std::filesystem::path eventFile;
  const std::string runId;
  std::mutex applicationMutex;
  std::shared_ptr<AnalyticsApp> application;
  std::unique_ptr<detail::EventWriter> writer;

  std::mutex checksMutex;
  std::condition_variable checksCancelled;
  bool cancelling = false;
  std::vector<std::thread> checks;
};

}  // namespace engine::sdk
