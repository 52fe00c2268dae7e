/*
 * Hands out dependency checks that stay pending until they are completed by hand, and records
 * logged event names. CheckAndFixDependenciesAsync appends a Task to a shared list; CompleteCheck
 * finds the first unfinished one and completes it, which runs the continuation stored in it. One
 * mutex guards the list and the events, and each task has its own for its state. Continuations run
 * with neither of these held, so they may call back into the service.
 */
#include "engine/sdk/scriptable_analytics.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace engine::sdk {

class ScriptableAnalyticsSdk::Task final : public DependencyTask {
 public:
  // Holds one continuation: a second call before completion replaces the first.
  void ContinueWith(std::function<void(const DependencyTask&)> continuation) override {
    {
      std::lock_guard lock(mutex);
      if (!completed) {
        pending = std::move(continuation);
        return;
      }
    }
    // Runs after the lock is released, because the continuation may call Result(), which takes the
    // same non-recursive mutex.
    if (continuation) continuation(*this);
  }
  DependencyStatus Result() const override {
    std::lock_guard lock(mutex);
    return status;
  }
  // False when it had completed already.
  bool Complete(DependencyStatus value) {
    std::function<void(const DependencyTask&)> continuation;
    {
      std::lock_guard lock(mutex);
      if (completed) return false;
      completed = true;
      status = value;
      continuation = std::move(pending);
    }
    if (continuation) continuation(*this);
    return true;
  }
  bool Completed() const {
    std::lock_guard lock(mutex);
    return completed;
  }

 private:
  mutable std::mutex mutex;
  bool completed = false;
  DependencyStatus status = DependencyStatus::UnavailableOther;
  std::function<void(const DependencyTask&)> pending;
};

ScriptableAnalyticsSdk::ScriptableAnalyticsSdk() : application(std::make_shared<AnalyticsApp>()) {}
ScriptableAnalyticsSdk::~ScriptableAnalyticsSdk() = default;

bool ScriptableAnalyticsSdk::CompleteCheck(DependencyStatus status) {
  std::shared_ptr<Task> oldest;
  {
    std::lock_guard lock(mutex);
    for (const auto& task : tasks) {
      if (!task->Completed()) {
        oldest = task;
        break;
      }
    }
  }
  // The copied pointer keeps the task alive once the list is unlocked. Completing it under the
  // list lock would deadlock a continuation that calls LogEvent or asks for another check.
  return oldest && oldest->Complete(status);
}

std::size_t ScriptableAnalyticsSdk::Checks() const {
  std::lock_guard lock(mutex);
  return tasks.size();
}

std::size_t ScriptableAnalyticsSdk::PendingChecks() const {
  std::lock_guard lock(mutex);
  std::size_t count = 0;
  for (const auto& task : tasks) count += task->Completed() ? 0 : 1;
  return count;
}

std::vector<std::string> ScriptableAnalyticsSdk::Events() const {
  std::lock_guard lock(mutex);
  return events;
}

std::shared_ptr<DependencyTask> ScriptableAnalyticsSdk::CheckAndFixDependenciesAsync() {
  // Throws before a task exists, so a refused check does not count in Checks().
  if (!checkThrows.empty()) throw std::runtime_error(checkThrows);
  auto task = std::make_shared<Task>();
  if (completeAtOnce) task->Complete(*completeAtOnce);
  std::lock_guard lock(mutex);
  tasks.push_back(task);
  return task;
}

std::shared_ptr<AnalyticsApp> ScriptableAnalyticsSdk::GetDefaultApplication() {
  ++applicationRequests;
  return application;
}

void ScriptableAnalyticsSdk::LogEvent(std::string_view name) {
  if (logEventThrows) throw std::runtime_error("analytics: log event refused");
  std::lock_guard lock(mutex);
  events.emplace_back(name);
}

}  // namespace engine::sdk
