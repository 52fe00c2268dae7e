// engine/sdk/scriptable_analytics: an analytics service for tests, driven by the test.
//
// A dependency check stays pending until the test completes it (CompleteCheck), on whatever thread
// the test calls from, which is where the continuation then runs; or, with `completeAtOnce` set,
// every check is handed out already complete, so the continuation runs inside ContinueWith.
// Recorded events, counters and switches are safe to read and set from any thread.
//
//   engine::sdk::ScriptableAnalyticsSdk analytics;
//   world.GetServices().analytics = &analytics;
//   ... the service starts and asks for the check ...
//   std::thread([&] { analytics.CompleteCheck(engine::sdk::DependencyStatus::Available); }).join();
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/analytics_sdk.h"

namespace engine::sdk {

class ScriptableAnalyticsSdk : public AnalyticsSdk {
 public:
  ScriptableAnalyticsSdk();
  ~ScriptableAnalyticsSdk() override;

  // ---- What the test decides
  // Set: every check is complete with this status when it is handed out.
  std::optional<DependencyStatus> completeAtOnce;
  // Non-empty: CheckAndFixDependenciesAsync throws a std::runtime_error with this text.
  std::string checkThrows;
  // LogEvent throws a std::runtime_error (the event is not recorded).
  std::atomic<bool> logEventThrows{false};
  // Completes the oldest pending check with `status` on the calling thread; false when none is
  // pending.
  bool CompleteCheck(DependencyStatus status);

  // ---- What the game called
  std::size_t Checks() const;
  std::size_t PendingChecks() const;
  int ApplicationRequests() const { return applicationRequests.load(); }
  std::vector<std::string> Events() const;  // recorded names, in order

  // ---- AnalyticsSdk
  std::shared_ptr<DependencyTask> CheckAndFixDependenciesAsync() override;
  std::shared_ptr<AnalyticsApp> GetDefaultApplication() override;
  void LogEvent(std::string_view name) override;

 private:
  class Task;
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<Task>> tasks;  // every check handed out, in order
  std::vector<std::string> events;
  std::atomic<int> applicationRequests{0};
  std::shared_ptr<AnalyticsApp> application;
};

}  // namespace engine::sdk
