// The local analytics service: the dependency check's thread, the event file and its failures.
#include "engine/sdk/local_analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/local_sdks.h"
#include "tests/support/log_capture.h"

namespace {

using engine::sdk::DependencyStatus;
using engine::sdk::DependencyTask;
using engine::sdk::LocalAnalytics;
using engine::sdk::LocalAnalyticsSettings;

// Checks the local analytics service from both sides: what a caller sees at once, and what the
// background writer leaves in the file. The dependency tests hand a Completion's continuation to
// the task and look at the status and thread it recorded. The file tests log events, then call
// WaitUntilWritten or destroy the service before they read the lines back, because the writing
// happens later than the call. CapturedLog gathers the errors of failed writes.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Collects log lines from any thread.
struct CapturedLog {
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // logging.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  // Declared last, so it starts after the mutex and the list exist and is removed before they are
  // destroyed. No log line can reach a dead member.
  test::LogHook hook{[this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
    std::lock_guard lock(mutex);
    // Errors are marked "E" and every other level "I".
    lines.push_back(std::string(level == engine::log::Level::Error ? "E " : "I ") + std::string(subsystem) +
                    ": " + std::string(message));
  }};
};

// Records one run of a continuation, possibly on another thread. The mutex guards the fields while
// that thread may still write. The continuation captures this object, so it must outlive any task
// that could still call it.
struct Completion {
  std::mutex mutex;
  std::condition_variable done;
  bool ran = false;
  // A status that no test sets, so a result that was never stored cannot pass for the expected
  // one.
  DependencyStatus status = DependencyStatus::UnavailableOther;
  std::thread::id thread;

  std::function<void(const DependencyTask&)> Continuation() {
    return [this](const DependencyTask& task) {
      std::lock_guard lock(mutex);
      ran = true;
      status = task.Result();
      thread = std::this_thread::get_id();
      done.notify_all();
    };
  }
  bool WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // The predicate covers a continuation that ran before the wait began, as well as spurious
    // wake-ups. False means the limit passed without a run.
    return done.wait_for(lock, limit, [this] { return ran; });
  }
};

TEST(LocalAnalytics, TheCheckCompletesOnItsOwnThreadWithTheSetStatus) {
  test::TemporaryFolder folder;
  for (const DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    LocalAnalyticsSettings settings;
    settings.status = status;
    settings.checkDelay = 0.01;
    LocalAnalytics analytics(settings, folder.Path() / "analytics.jsonl");
    Completion completion;
    analytics.CheckAndFixDependenciesAsync()->ContinueWith(completion.Continuation());
    // An upper bound for a slow machine. The wait ends as soon as the continuation has run.
    ASSERT_TRUE(completion.WaitFor(std::chrono::seconds(10)));
    EXPECT_EQ(completion.status, status);
    EXPECT_NE(completion.thread, std::this_thread::get_id());
  }
}

TEST(LocalAnalytics, AContinuationAttachedAfterTheCheckRunsAtOnceOnTheCaller) {
  test::TemporaryFolder folder;
  LocalAnalyticsSettings settings;
  settings.checkDelay = 0;
  LocalAnalytics analytics(settings, folder.Path() / "analytics.jsonl");
  // The task is kept so its result can be polled. The loop below ends only when the result is
  // Available, so it relies on the default settings reporting that status.
  const auto task = analytics.CheckAndFixDependenciesAsync();
  while (task->Result() != DependencyStatus::Available) std::this_thread::yield();
  Completion completion;
  task->ContinueWith(completion.Continuation());
  // Read without waiting: the task is already complete, so ContinueWith must have run the
  // continuation before returning.
  EXPECT_TRUE(completion.ran);
  EXPECT_EQ(completion.thread, std::this_thread::get_id());
}

TEST(LocalAnalytics, ACheckOnTheCallerIsCompleteWhenTheCallReturns) {
  test::TemporaryFolder folder;
  for (const DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    LocalAnalyticsSettings settings;
    settings.status = status;
    // Long enough that a check which did wait would be plain to see.
    settings.checkDelay = 30;  // not waited for
    settings.checkOnCaller = true;
    LocalAnalytics analytics(settings, folder.Path() / "analytics.jsonl");
    Completion completion;
    analytics.CheckAndFixDependenciesAsync()->ContinueWith(completion.Continuation());
    EXPECT_TRUE(completion.ran);
    EXPECT_EQ(completion.status, status);
    EXPECT_EQ(completion.thread, std::this_thread::get_id());
  }
}

TEST(LocalAnalytics, AServiceDestroyedBeforeTheCheckReportsNeverRunsItsContinuation) {
  test::TemporaryFolder folder;
  LocalAnalyticsSettings settings;
  settings.checkDelay = 30;
  // Outside the block, so that it outlives the service and can be read after the service is gone.
  Completion completion;
  const auto started = std::chrono::steady_clock::now();
  {
    LocalAnalytics analytics(settings, folder.Path() / "analytics.jsonl");
    analytics.CheckAndFixDependenciesAsync()->ContinueWith(completion.Continuation());
  }
  // The destructor has to break off the check's delay. Waiting it out would take 30 s, and letting
  // the continuation run would call into a game that is shutting down.
  EXPECT_FALSE(completion.ran);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));  // it did not wait 30 s
}

TEST(LocalAnalytics, EventsReachTheFileOneJsonObjectALineInOrder) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  // A fixed run identifier, so the whole line can be matched.
  LocalAnalytics analytics({}, file, "run-1");
  analytics.LogEvent("main_menu");
  analytics.LogEvent("dinocity_gmply3");
  analytics.WaitUntilWritten();
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  // The time is in UTC with milliseconds, and the sequence numbers start at 1.
  const std::regex shape(
      R"re(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","run":"run-1","seq":(\d+),"name":"([a-z_0-9]+)"\})re");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[0], match, shape)) << lines[0];
  EXPECT_EQ(match[1], "1");
  EXPECT_EQ(match[2], "main_menu");
  ASSERT_TRUE(std::regex_match(lines[1], match, shape)) << lines[1];
  EXPECT_EQ(match[1], "2");
  EXPECT_EQ(match[2], "dinocity_gmply3");
  EXPECT_EQ(analytics.EventsWritten(), 2u);
}

TEST(LocalAnalytics, NamesAreWrittenAsValidJsonWhateverTheyHold) {
  struct Case {
    std::string name;
    std::string written;
  };
  const Case cases[] = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"two\nlines\ttab", R"("two\nlines\ttab")"},
      {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"torn \xc3", R"("torn \ufffd")"},
      {"bad \xff\xfe!", R"("bad \ufffd\ufffd!")"},
      {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
      {"", R"("")"},
  };
  for (const Case& c : cases) {
    std::string out;
    // Appends the quotation marks too. The string is new for each case because nothing clears it.
    engine::sdk::AppendJsonString(out, c.name);
    EXPECT_EQ(out, c.written);
  }
}

TEST(LocalAnalytics, TheDestructorWritesEverythingHandedOver) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  {
    LocalAnalytics analytics({}, file);
    // Logged without waiting, so the destructor is left to write whatever is still queued.
    for (int i = 0; i < 1000; ++i) analytics.LogEvent("e" + std::to_string(i));
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1000u);
  // Numbers start at 1 and names at 0, so the last event, e999, has number 1000.
  EXPECT_NE(lines.back().find("\"seq\":1000,\"name\":\"e999\""), std::string::npos) << lines.back();
}

TEST(LocalAnalytics, AnEventIsInTheFileSoonWithoutWaitingForIt) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  LocalAnalytics analytics({}, file);
  analytics.LogEvent("soon");
  // No flush asked for: the writer's own period puts it there (well within 100 ms on a quiet machine).
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls the file rather than calling WaitUntilWritten, which could itself cause the write that
  // is being tested.
  while (Lines(file).empty() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Lines(file).size(), 1u);
}

TEST(LocalAnalytics, TheThrowSwitchMakesEveryLogEventThrow) {
  test::TemporaryFolder folder;
  LocalAnalyticsSettings settings;
  settings.logEventThrows = true;
  LocalAnalytics analytics(settings, folder.Path() / "analytics.jsonl");
  EXPECT_THROW(analytics.LogEvent("main_menu"), std::runtime_error);
  analytics.WaitUntilWritten();
  // An event that threw leaves nothing behind. Lines gives an empty list both for an empty file
  // and for one that was never created.
  EXPECT_TRUE(Lines(folder.Path() / "analytics.jsonl").empty());
}

TEST(LocalAnalytics, AFailedWriteLogsOneErrorAndEveryLaterEventThrows) {
  struct Case {
    std::filesystem::path file;
    const char* reason;
    rlim_t fileBytes = RLIM_INFINITY;  // the largest file this process may write
  };
  test::TemporaryFolder folder;
  // Three ways to fail: a file that opens but may not grow beyond 0 bytes, a folder that does not
  // exist, and a path that is a device.
  const Case cases[] = {
      {folder.Path() / "full" / "analytics.jsonl", "File too large", 0},
      {folder.Path() / "missing" / "analytics.jsonl", "No such file or directory"},
      {"/dev/full", "not a regular file"},
  };
  // Only this folder is made. The other one must stay missing for its case to fail.
  std::filesystem::create_directory(folder.Path() / "full");
  for (const Case& c : cases) {
    CapturedLog log;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Lowers only the soft limit. An unprivileged process could not raise a lowered hard limit
    // again, and the limit has to be put back.
    const rlimit limit{c.fileBytes, before.rlim_max};
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // a refused write, not a killed test
    setrlimit(RLIMIT_FSIZE, &limit);
    LocalAnalytics analytics({}, c.file);
    analytics.LogEvent("lost");  // handed over: the failure is the writer's, later
    analytics.WaitUntilWritten();
    // The failure is known by now, and it lasts: later events are refused in the call instead of
    // being dropped silently.
    EXPECT_THROW(analytics.LogEvent("refused"), std::runtime_error);
    EXPECT_THROW(analytics.LogEvent("refused again"), std::runtime_error);
    // Gives a second error line the chance to appear, so the count of one below means something.
    analytics.WaitUntilWritten();
    // The limit holds for the whole process. It is restored before the assertions below, since a
    // failing ASSERT leaves the test at once.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.file;
    EXPECT_EQ(lines[0].rfind("E ANALYTICS: cannot write " + c.file.string(), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_EQ(analytics.EventsWritten(), 0u);
  }
}

TEST(LocalAnalytics, EventsFromSeveralThreadsAreAllWrittenWithDistinctNumbers) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  {
    LocalAnalytics analytics({}, file);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The thread's number is captured by value, as the loop changes it while the threads run.
      threads.emplace_back([&analytics, t] {
        for (int i = 0; i < kEach; ++i) analytics.LogEvent("t" + std::to_string(t));
      });
    }
    // All threads must be done before the block ends and the service is destroyed. Its destructor
    // then writes the rest.
    for (auto& thread : threads) thread.join();
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  // One entry more than there are lines, because the numbers start at 1 and index 0 is unused.
  std::vector<bool> seen(lines.size() + 1, false);
  const std::regex seq(R"("seq":(\d+))");
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, seq));
    const std::size_t number = std::stoul(match[1]);
    // The range is tested first, which keeps the lookup inside the vector. With 8000 lines, all in
    // range and none repeated, each number from 1 to 8000 occurs exactly once.
    ASSERT_TRUE(number >= 1 && number <= lines.size() && !seen[number]) << line;
    seen[number] = true;
  }
}

TEST(LocalAnalytics, RunIdsDifferAndReadAsTheirStart) {
  const std::string first = LocalAnalytics::NewRunId();
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d{8}T\d{6}Z-[0-9a-f]{8})"))) << first;
  // Both calls usually fall in the same second, so the eight hex digits have to tell them apart.
  EXPECT_NE(first, LocalAnalytics::NewRunId());
}

TEST(LocalAnalytics, TheRuntimeProvidesItToTheGame) {
  test::LocalSdkRuntime sdk;
  engine::sdk::AnalyticsSdk* found = sdk.runtime.GetWorld().GetServices().analytics;
  // The game's service and the test's must be one object, or the wait below would not cover the
  // event logged through the other.
  ASSERT_EQ(found, &sdk.Analytics());
  found->LogEvent("game_play");
  sdk.Analytics().WaitUntilWritten();
  EXPECT_EQ(Lines(sdk.EventFile()).size(), 1u);
}

}  // namespace
