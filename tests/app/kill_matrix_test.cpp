// The game binary killed at each write of its save while a script plays a player's road: the
// daily reward calendar, the first-run grant, a purchase, a level result. After every kill the
// save must open and hold a state the uninterrupted run passed through between two actions (after
// a frame or a script command, as STOMPTOWN_TRACE_PREFS records them), never half of an action.
// Each case prints its row of the kill matrix: kill points, and how many left a reachable state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <string>

#include "tests/support/game_process.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A script writes far fewer rows than this; a run past it means the hook never fired.
constexpr int kMaxKillPoints = 400;

struct Road {
  const char* name;    // the action the script is about
  const char* script;  // in tests/e2e
};

constexpr Road kRoads[] = {
    {"calendar", "calendar.txt"},
    {"first_run", "fresh_install_road.txt"},
    {"purchase", "exact_coins_shared_unlock.txt"},
    {"level_result", "fresh_install_to_level2.txt"},
};

// The claim time is the wall clock's: runs differ in it, never in whether it is there.
std::string WithoutTimes(const std::string& list) {
  static const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?([+-]\d\d:\d\d|Z))");
  return std::regex_replace(list, time, "TIME");
}

// The blocks of a trace file: each state as `prefs list` prints it, each ended by an empty line.
std::set<std::string> TracedStates(const std::string& trace) {
  std::set<std::string> states = {""};  // a fresh install: before the first action
  std::size_t from = 0;
  for (std::size_t end; (end = trace.find("\n\n", from)) != std::string::npos || from < trace.size();) {
    if (end == std::string::npos) end = trace.size();
    states.insert(WithoutTimes(trace.substr(from, end - from + 1)));
    from = end + 2;
  }
  return states;
}

struct KillMatrix : ::testing::TestWithParam<Road> {
  test::TemporaryFolder temporary;
  const fs::path& folder = temporary.Path();

  test::GameProcess Play(const fs::path& data, std::vector<std::pair<std::string, std::string>> env) {
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(STOMPTOWN_E2E_DIR) + "/" + GetParam().script;
    return test::RunGameProcess(
        STOMPTOWN_BINARY,
        {"--headless", "--data-dir", data.string(), "--log-level", "error", "--script", script}, env, folder);
  }

  test::GameProcess Saved(const fs::path& data) {
    return test::RunGameProcess(STOMPTOWN_BINARY, {"--data-dir", data.string(), "prefs", "list"}, {}, folder);
  }
};

TEST_P(KillMatrix, EveryKillLeavesAStateBetweenTwoActions) {
  const fs::path data = folder / "data";
  const fs::path trace = folder / "trace.txt";
  const test::GameProcess whole = Play(data, {{"STOMPTOWN_TRACE_PREFS", trace.string()}});
  ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
  const std::set<std::string> reachable = TracedStates(test::ReadWhole(trace));
  ASSERT_GT(reachable.size(), 2u) << "the run traced no state";

  int killPoints = 0, reachableKills = 0;
  for (int at = 1; at <= kMaxKillPoints; ++at) {
    const test::GameProcess killed = Play(data, {{"STOMPTOWN_KILL_AT_WRITE", std::to_string(at)}});
    if (killed.signal == 0) {
      ASSERT_EQ(killed.exitCode, 0) << "write " << at << ": " << killed.out << killed.err;
      break;
    }
    ASSERT_EQ(killed.signal, SIGKILL) << "write " << at;
    ++killPoints;
    const test::GameProcess saved = Saved(data);
    ASSERT_EQ(saved.exitCode, 0) << "after the kill at write " << at << ": " << saved.err;
    EXPECT_THAT(saved.err, Not(HasSubstr("moved it aside"))) << "after the kill at write " << at;
    const bool between = reachable.count(WithoutTimes(saved.out)) == 1;
    EXPECT_TRUE(between) << "the kill at write " << at << " left a state no run stops at:\n" << saved.out;
    reachableKills += between ? 1 : 0;
  }
  ASSERT_GT(killPoints, 0) << "the binary has no kill hook (STOMPTOWN_TEST_HOOKS)";
  ASSERT_LT(killPoints, kMaxKillPoints) << "the run never ended";
  std::cout << "kill matrix: " << GetParam().name << ": " << killPoints << " kill points, " << reachableKills
            << " left a reachable state (" << reachable.size() << " states between actions)\n";
}

INSTANTIATE_TEST_SUITE_P(Roads, KillMatrix, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& road) {
                           return std::string(road.param.name);
                         });

}  // namespace
