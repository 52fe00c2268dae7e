// The debug log from several threads at once: whole lines, none lost.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

TEST(Log, LinesFromSeveralThreadsArriveWholeAndAllOfThem) {
  const test::TemporaryFolder folder;
  const auto file = folder.Path() / "log_test.log";
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  const test::QuietLog quiet;  // not to stderr
  ASSERT_TRUE(engine::log::OpenFile(file));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value, because the loop changes it while the threads are running.
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        engine::log::Info("TEST", "thread ", t, " line ", i, " with some text to make it long enough");
        // Halfway through, each thread sets the level while the others are logging. Info entries
        // still pass at that level, so no line may be missing.
        if (i == kEach / 2) engine::log::SetMinimumLevel(engine::log::Level::Info);
      }
    });
  }
  // All threads must be done before the file is closed, or their last lines would be lost.
  for (auto& thread : threads) thread.join();
  engine::log::CloseFile();
  std::ifstream in(file);
  const std::regex shape(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z INFO TEST: thread \d line \d+ with some text to make it long enough)");
  int lines = 0;
  // The whole line has to match, so two entries mixed into one fail here. The shape allows one
  // digit for the thread, which suits up to ten threads.
  for (std::string line; std::getline(in, line); ++lines) ASSERT_TRUE(std::regex_match(line, shape)) << line;
  EXPECT_EQ(lines, kThreads * kEach);
}

}  // namespace
