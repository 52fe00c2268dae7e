// LocalAnalytics: the dependency check on worker threads and the event file through its writer.
#include "engine/sdk/local_analytics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <stdexcept>

#include "engine/sdk/detail/event_writer.h"

namespace engine::sdk {

#if defined(__EMSCRIPTEN__)
constexpr bool kSingleThreaded = true;
#else
constexpr bool kSingleThreaded = false;
#endif
namespace detail {

// Completes once, on the thread that calls Complete; a continuation attached after that runs at
// once on the attaching thread.
class LocalDependencyTask final : public DependencyTask {
 public:
  void ContinueWith(std::function<void(const DependencyTask&)> then) override {
    std::unique_lock lock(mutex);
    if (!completed) {
      continuation = std::move(then);
      return;
    }
    // Released before the call, so a continuation that attaches another one to this task does not
    // lock the mutex twice.
    lock.unlock();
    if (then) then(*this);
  }

  DependencyStatus Result() const override { return result.load(); }

  void Complete(DependencyStatus status) {
    std::function<void(const DependencyTask&)> run;
    {
      // Storing the status and taking the continuation under one lock means that an attach on
      // another thread either fills the slot in time or sees completed and runs by itself.
      std::lock_guard lock(mutex);
      result.store(status);
      completed = true;
      run = std::move(continuation);
    }
    if (run) run(*this);
  }

 private:
  std::mutex mutex;
  bool completed = false;
  // Atomic because Result reads it without the mutex; until Complete it gives UnavailableOther.
  std::atomic<DependencyStatus> result{DependencyStatus::UnavailableOther};
  std::function<void(const DependencyTask&)> continuation;
};

}  // namespace detail

namespace {

class LocalAnalyticsApp final : public AnalyticsApp {};

}  // namespace

// The writer is built from the members, as the parameters may be moved from by then; this relies
// on eventFile and runId being declared before writer.
LocalAnalytics::LocalAnalytics(LocalAnalyticsSettings s, std::filesystem::path file, std::string id)
    : settings(s),
      eventFile(std::move(file)),
      runId(id.empty() ? NewRunId() : std::move(id)),
      writer(std::make_unique<detail::EventWriter>(eventFile, runId)) {}

LocalAnalytics::~LocalAnalytics() {
  {
    // Set under the mutex, so a check cannot miss the notify between testing the flag and going to
    // sleep.
    std::lock_guard lock(checksMutex);
    cancelling = true;
  }
  checksCancelled.notify_all();
  // Joined with checksMutex released, because a waiting check must take it again to return. The
  // threads use `this`, so they have to end before the members go.
  for (std::thread& check : checks) check.join();
}

std::shared_ptr<DependencyTask> LocalAnalytics::CheckAndFixDependenciesAsync() {
  auto task = std::make_shared<detail::LocalDependencyTask>();
  // A web build has no threads: the check completes on the caller there.
  if (settings.checkOnCaller || kSingleThreaded) {
    task->Complete(settings.status);
    return task;
  }
  // Negative, infinite and NaN delays become 0, so -1 completes without waiting while 0.2 stays
  // 0.2 seconds.
  const double delay = std::isfinite(settings.checkDelay) ? std::max(0.0, settings.checkDelay) : 0.0;
  const auto wait =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay));
  std::lock_guard lock(checksMutex);
  checks.emplace_back([this, task, wait, status = settings.status] {
    {
      std::unique_lock waitLock(checksMutex);
      // wait_for returns the flag: true means cancelled and leaves the task uncompleted, false
      // means the delay has passed.
      if (checksCancelled.wait_for(waitLock, wait, [this] { return cancelling; })) return;
    }
    // Runs after waitLock is gone, so the continuation may start another check, which takes
    // checksMutex.
    task->Complete(status);
  });
  return task;
}

std::shared_ptr<AnalyticsApp> LocalAnalytics::GetDefaultApplication() {
  // Called from the check's continuation, on its thread.
  std::lock_guard lock(applicationMutex);
  if (!application) application = std::make_shared<LocalAnalyticsApp>();
  return application;
}

void LocalAnalytics::LogEvent(std::string_view name) {
  if (settings.logEventThrows) throw std::runtime_error("analytics: log-event is set to fail");
  writer->Add(name);
}

void LocalAnalytics::WaitUntilWritten() { writer->WaitUntilWritten(); }
std::uint64_t LocalAnalytics::EventsWritten() const { return writer->Written(); }

std::string LocalAnalytics::NewRunId() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::random_device device;
  char suffix[16];
  // Padded to eight digits: 0x1f gives "0000001f".
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(device()));
  return std::string(stamp) + "-" + suffix;
}

}  // namespace engine::sdk
