// The binary's --autoplay, headless: the bot plays from the splash through the real menus, and what
// it did is read back from its lines and from the save afterwards, as a player's run would leave it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct BotRun {
  int exitCode = -1;
  std::vector<std::string> lines;            // one a level
  std::map<std::string, std::string> prefs;  // the save after the run
  std::vector<std::string> events;           // the analytics event names, in order
};

struct AutoplayRun : ::testing::Test {
  test::TemporaryFolder temporary;
  const fs::path& folder = temporary.Path();

  // The binary and every path here are the test's own; nothing from outside reaches the shell.
  int Shell(const std::string& arguments, const fs::path& data, const fs::path& out,
            const std::string& errors = "/dev/null") {
    const std::string command = "'" + std::string(STOMPTOWN_BINARY) + "' --data-dir '" + data.string() +
                                "' " + arguments + " > '" + out.string() + "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  BotRun Autoplay(int levels, const std::string& name) {
    const fs::path data = folder / name;
    BotRun run;
    run.exitCode = Shell("--headless --autoplay " + std::to_string(levels), data, folder / "lines.txt");
    run.lines = Lines(Read(folder / "lines.txt"));
    Shell("prefs list", data, folder / "prefs.txt");
    for (const std::string& line : Lines(Read(folder / "prefs.txt"))) {
      const auto tab = line.find('\t');
      if (tab != std::string::npos) run.prefs[line.substr(0, tab)] = line.substr(tab + 1);
    }
    for (const std::string& line : Lines(Read(data / "analytics.jsonl"))) {
      const auto at = line.find("\"name\":\"");
      if (at != std::string::npos) run.events.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
    }
    return run;
  }
};

TEST_F(AutoplayRun, PlaysEachKindInTurnOnBothMapsBuysAVariantAndClaimsTheDailyReward) {
  const BotRun run = Autoplay(6, "six");
  ASSERT_EQ(run.exitCode, 0);
  const char* expected[] = {"Dino City 1 completed ",    "Bear City 1 completed ",
                            "Gorilla City 1 completed ", "Tiger City 1 completed ",
                            "Dino Village 1 completed ", "Bear Village 1 completed "};
  ASSERT_EQ(run.lines.size(), std::size(expected));
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    EXPECT_EQ(run.lines[i].rfind(expected[i], 0), 0u) << run.lines[i];

  // Each level was credited to the kind that played it: the kinds selected before had their
  // selection reset on the way, or the result screen would have credited the Dino.
  for (const char* key : {"UnlocLeveld_1", "UnlocLevelb_1", "UnlocLevelg_1", "UnlocLevelt_1", "UnlocLeveld_2",
                          "UnlocLevelb_2"}) {
    EXPECT_EQ(run.prefs.count(key) ? run.prefs.at(key) : "", "2") << key;
  }
  EXPECT_EQ(run.prefs.count("LastReward") ? run.prefs.at("LastReward") : "", "1");
  EXPECT_FALSE(run.prefs.count("LastRewardTime") ? run.prefs.at("LastRewardTime").empty() : true);

  // A variant past the first was bought (its unlock key) and then selected (its kind's variant key).
  int bought = 0;
  for (const auto& [kind, unlocks] : std::map<std::string, std::string>{{"Dino", "DinoUnlock"},
                                                                        {"Bear", "TigerUnlock"},
                                                                        {"Gorilla", "GorillaUnlock"},
                                                                        {"Tiger", "TigerUnlock"}}) {
    const std::string variant = run.prefs.count(kind) ? run.prefs.at(kind) : "0";
    if (variant == "0") continue;
    EXPECT_EQ(run.prefs.count(unlocks + variant) ? run.prefs.at(unlocks + variant) : "", "1") << kind;
    ++bought;
  }
  EXPECT_GE(bought, 1);
}

TEST_F(AutoplayRun, TheSameRunTwiceGivesTheSameLinesSaveAndEvents) {
  BotRun first = Autoplay(3, "first");
  BotRun second = Autoplay(3, "second");
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(first.lines.size(), 3u);
  EXPECT_EQ(first.lines, second.lines);
  // The claim's time is the device clock's, the one value that differs.
  first.prefs.erase("LastRewardTime");
  second.prefs.erase("LastRewardTime");
  EXPECT_EQ(first.prefs, second.prefs);
  EXPECT_FALSE(first.events.empty());
  EXPECT_EQ(first.events, second.events);
}

// Ads of ten minutes each leave no time for a level: the bot says where it was and why it stopped.
TEST_F(AutoplayRun, ABotThatGivesUpSaysItsLimitAndWhereItWas) {
  const fs::path errors = folder / "errors.txt";
  const int code = Shell("--headless --autoplay 2 --ads length=600", folder / "long-ads",
                         folder / "lines.txt", errors.string());
  EXPECT_EQ(code, 1);
  const std::string said = Read(errors);
  EXPECT_NE(said.find("BOT: gave up "), std::string::npos) << said;
  EXPECT_NE(said.find("level 1 of 2"), std::string::npos) << said;
  EXPECT_NE(said.find("limit of 600 game seconds a level"), std::string::npos) << said;
  EXPECT_NE(said.find("under full-screen ads"), std::string::npos) << said;
}

}  // namespace
