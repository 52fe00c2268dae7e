// engine/sdk/analytics_sdk: the analytics service as the game calls it.
//
// Contract
// - CheckAndFixDependenciesAsync returns at once. The continuation given to the task runs once,
//   on the thread the check completes on (not the main thread in the local service): it may
//   only touch what is safe to touch from there (an atomic, the log).
// - A status of 0 (DependencyStatus::Available) means the service can record; every other value
//   names why it cannot.
// - GetDefaultApplication brings the service up; the game does not keep what it returns.
// - LogEvent records one event with a name and no parameters; it may throw (std::exception).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sdk {

enum class DependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

// "Available", "UnavailableMissing", ...; "DependencyStatus(<n>)" for a value without a name.
std::string DependencyStatusName(DependencyStatus status);

// A check that completes later; ContinueWith may be called once.
class DependencyTask {
 public:
  virtual ~DependencyTask() = default;
  // `continuation` runs once with the completed task, on the thread the check completes on
  // (at once, on the caller's thread, if it has completed already).
  virtual void ContinueWith(std::function<void(const DependencyTask&)> continuation) = 0;
  // Valid inside the continuation.
  virtual DependencyStatus Result() const = 0;
};

class AnalyticsApp {
 public:
  virtual ~AnalyticsApp() = default;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual std::shared_ptr<DependencyTask> CheckAndFixDependenciesAsync() = 0;
  virtual std::shared_ptr<AnalyticsApp> GetDefaultApplication() = 0;
  virtual void LogEvent(std::string_view name) = 0;  // may throw
};

}  // namespace engine::sdk
