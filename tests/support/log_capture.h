// tests/support/log_capture: the log as a test sees it. Each is a scope: the capture ends with the
// object, also when an ASSERT leaves the test early, so no test leaves the log captured for the next.
//
//   test::LogCapture log;                                  // every line, kept off stderr
//   test::LogCapture log{engine::log::Level::Warning};     // warnings and errors only
//   EXPECT_EQ(log.Count("is outside"), 1u);
//   test::QuietLog quiet;                                  // expected noise, nothing kept
//   test::LogHook hook{[&](auto level, auto, auto) { ... }};   // each line to a test's own callback
//
// Scopes nest: an inner one captures while it lives, then the outer one again.
#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace test {

struct LogLine {
  engine::log::Level level;
  std::string subsystem;
  std::string message;
};

// The log's capture while it lives; scopes nest, and when an inner one ends the outer one captures
// again. They must end in the reverse order they began, as scopes do.
class LogScope {
 public:
  using Sink = std::function<void(engine::log::Level, std::string_view, std::string_view)>;
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 protected:
  explicit LogScope(Sink into) : sink(std::move(into)), outer(innermost) {
    innermost = this;
    engine::log::SetCapture(sink);
  }
  ~LogScope() {
    assert(innermost == this && "log scopes end in the reverse order they began");
    innermost = outer;
    engine::log::SetCapture(outer ? outer->sink : Sink{});
  }

 private:
  static inline LogScope* innermost = nullptr;
  Sink sink;
  LogScope* outer;
};

// Keeps the log off stderr while it lives, for a test whose noise is expected and not checked.
class QuietLog : LogScope {
 public:
  QuietLog() : LogScope([](engine::log::Level, std::string_view, std::string_view) {}) {}
};

// Hands each line to `callback` while it lives (and keeps it off stderr), for a test that counts or
// checks lines its own way.
class LogHook : LogScope {
 public:
  explicit LogHook(Sink callback) : LogScope(std::move(callback)) {}
};

// Collects the lines at `keep` or louder while it lives (and keeps every line off stderr).
class LogCapture : LogScope {
 public:
  explicit LogCapture(engine::log::Level keep = engine::log::Level::Info)
      : LogScope(
            [this, keep](engine::log::Level level, std::string_view subsystem, std::string_view message) {
              if (level >= keep) lines.push_back({level, std::string(subsystem), std::string(message)});
            }) {}

  // Lines whose message holds `fragment`.
  std::size_t Count(std::string_view fragment) const {
    std::size_t found = 0;
    for (const LogLine& line : lines) found += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return found;
  }
  std::vector<std::string> Messages(engine::log::Level atLeast = engine::log::Level::Info) const {
    std::vector<std::string> found;
    for (const LogLine& line : lines) {
      if (line.level >= atLeast) found.push_back(line.message);
    }
    return found;
  }

  std::vector<LogLine> lines;
};

}  // namespace test
