// The binary's replays: a level the bot played from the splash is kept in the data folder, listed
// by `stomptown replays` and played again by --replay with exit 0, leaving the save and the event
// file as they were; a file it cannot play ends with exit 2 and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  test::TemporaryFolder data, scratch;
  test::GameProcess Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data.Path().string()});
    return test::RunGameProcess(STOMPTOWN_BINARY, args, {}, scratch.Path(), {.alarmSeconds = 120});
  }
};

TEST(ReplayRun, ALevelPlayedIsListedAndPlaysAgainWithoutTouchingTheSave) {
  Folder folder;
  ASSERT_EQ(folder.Run({"--headless", "--autoplay", "1", "--log-level", "warning"}).exitCode, 0);
  const test::GameProcess listed = folder.Run({"replays"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("1     Dino     City     1      completed"), std::string::npos) << listed.out;

  const fs::path save = folder.data.Path() / "prefs.sqlite3";
  const fs::path events = folder.data.Path() / "analytics.jsonl";
  const std::string saveBefore = test::ReadWhole(save), eventsBefore = test::ReadWhole(events);
  const auto savedAt = fs::last_write_time(save);
  const test::GameProcess played = folder.Run({"--headless", "--replay", "latest"});
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("as recorded: completed"), std::string::npos) << played.out;
  EXPECT_EQ(test::ReadWhole(save), saveBefore);
  EXPECT_EQ(fs::last_write_time(save), savedAt);
  EXPECT_EQ(test::ReadWhole(events), eventsBefore);
}

using namespace std::literals;

struct Unplayable {
  const char* name;
  const char* which;          // the --replay argument; empty: the file written
  std::string_view contents;  // the file, header zeros and all
  const char* reason;
};

const Unplayable kUnplayable[] = {
    {"NoSuchId", "7", {}, "there is no replay 7"},
    {"NoneYet", "latest", {}, "there is no replay"},
    {"NotAReplay", "", "hello"sv, "not a replay file"},
    {"Truncated", "", "STOMPRPL\1\0\0\0"sv, "truncated"},
    {"Newer", "", "STOMPRPL\x09\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "made by a newer version"},
};

class ReplayRunRefuses : public ::testing::TestWithParam<Unplayable> {};

TEST_P(ReplayRunRefuses, WithExitTwoAndTheReason) {
  Folder folder;
  std::string which = GetParam().which;
  if (which.empty()) {
    const fs::path file = folder.scratch.Path() / "bad.strp";
    std::ofstream(file, std::ios::binary) << GetParam().contents;
    which = file.string();
  }
  const test::GameProcess run = folder.Run({"--headless", "--replay", which});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.data.Path() / "prefs.sqlite3")) << "a replay opened the save";
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayRunRefuses, ::testing::ValuesIn(kUnplayable),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
