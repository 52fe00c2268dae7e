// The binary's --script runs end to end, headless: a script that holds, a failed expectation with
// its FILE:LINE, and a wrong file that is refused before the game starts and leaves the save alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// What one finished run left behind, copied out of its files so that a later run cannot change it.
struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout: what the script reports
  std::string log;     // stderr
};

// A file that cannot be opened reads as an empty string, the same as an empty file. A test that
// compares two reads must first make sure there was something to read.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and no save.
// Several runs inside one test share the data folder and see the save left by the run before.
struct ScriptRun : ::testing::Test {
  test::TemporaryFolder temporary;
  // The members are set up in the order they are declared: this reference needs temporary, and
  // data needs this reference, so the three must keep their order.
  const fs::path& folder = temporary.Path();
  fs::path data = folder / "data";

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // game is started.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // The binary and every path here are the test's own; nothing from outside reaches the shell.
  GameRun Run(const fs::path& script, const std::string& arguments = "--scene GamePlay") {
    // Each run overwrites the same two files, which is why Run reads them before it returns.
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    // The single quotes keep each path one word for the shell. The arguments go in without quotes
    // so that the shell splits them: "--scene GamePlay" has to arrive as two words.
    const std::string command = "'" + std::string(STOMPTOWN_BINARY) + "' --headless --data-dir '" +
                                data.string() + "' " + arguments + " --script '" + script.string() + "' > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    // If the shell did not exit normally the code is -1, which matches none of the codes the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
  }
};

TEST_F(ScriptRun, AScriptWhoseExpectationsHoldExitsZero) {
  const GameRun run = Run(Write("good.txt",
                                "# the first city level, started directly\n"
                                "ads fill=1 latency=0.5\n"
                                "frames 30\n"
                                "wait 0.5\n"
                                "expect scene GamePlay\n"
                                "expect pref dCity 1\n"
                                "expect event game_play\n"
                                "expect log scene 'GamePlay' loaded\n"
                                "dump prefs\n"));
  EXPECT_EQ(run.exitCode, 0) << run.output << run.log;
  // The dump is the last command of the script, so finding its tab-separated line also shows that
  // the run got past every expectation.
  EXPECT_NE(run.output.find("dCity\t1"), std::string::npos) << run.output;
}

TEST_F(ScriptRun, AFailedExpectationExitsOneNamingItsLine) {
  const fs::path script =
      Write("failing.txt", "frames 2\nexpect scene GamePlay\nexpect pref dCity 5\nframes 2\n");
  const GameRun run = Run(script);
  EXPECT_EQ(run.exitCode, 1) << run.log;
  // The wrong expectation is the third line of the script, hence ":3:", and 1 is the value the
  // passing script above expects.
  EXPECT_NE(run.output.find(script.string() + ":3: expected dCity = 5, got 1"), std::string::npos)
      << run.output;
}

TEST_F(ScriptRun, ACommandThatCannotActExitsTwoNamingItsLine) {
  const fs::path script = Write("missing.txt", "frames 1\nclick NoSuchCanvas/NoSuchButton\n");
  const GameRun run = Run(script);
  EXPECT_EQ(run.exitCode, 2) << run.log;
  EXPECT_NE(run.output.find(script.string() + ":2: there is no object 'NoSuchCanvas/NoSuchButton'"),
            std::string::npos)
      << run.output;
}

// The level commands and the counted and negative expectations: each stops the run at its line
// with what it found, 1 for what the game did, 2 where it could not act.
TEST_F(ScriptRun, LevelCommandsAndCountedExpectationsStopAtTheirLineWithWhatTheyFound) {
  struct Case {
    const char* name;
    const char* arguments;
    const char* last;  // the line that fails, after "frames 2"
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"slow.txt", "--scene GamePlay", "play 1", 1,
       ":2: expected the level to end within 1 s, got counters left: male 1, sheep 0, rabbit 0, cow 0, bus "
       "0, "
       "building 0"},
      {"count.txt", "--scene GamePlay", "expect event game_play 2", 1,
       ":2: expected event game_play 2 times, got 1"},
      {"none.txt", "--scene GamePlay", "expect event fail 1", 1, ":2: expected event fail 1 times, got 0"},
      {"shown.txt", "--scene GamePlay", "expect inactive HUD/Score", 1,
       ":2: expected HUD/Score inactive, got active"},
      {"nowhere.txt", "--scene GamePlay", "steer City/NoSuchThing 5", 2,
       ":2: there is no object 'City/NoSuchThing'"},
      {"menu.txt", "--scene MainMenu", "play 5", 2, ":2: no level is running"},
  };
  for (const Case& c : cases) {
    const fs::path script = Write(c.name, std::string("frames 2\n") + c.last + "\nframes 1\n");
    const GameRun run = Run(script, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.last << "\n" << run.output << run.log;
    EXPECT_NE(run.output.find(script.string() + c.says), std::string::npos) << c.last << "\n" << run.output;
  }
}

TEST_F(ScriptRun, AWrongFileIsRefusedWholeBeforeTheGameTouchesTheSave) {
  // The first run makes the save. Without it, the comparison at the end would set one missing file
  // against another and prove nothing.
  ASSERT_EQ(Run(Write("first.txt", "frames 5\n")).exitCode, 0);
  const std::string saved = Read(data / "prefs.sqlite3");
  ASSERT_FALSE(saved.empty());
  const fs::path script = Write("wrong.txt", "frames 5\nwait -1\nbogus here\nads fill=lots\n");
  const GameRun run = Run(script);
  EXPECT_EQ(run.exitCode, 2);
  // These messages are looked for in stderr, whereas failures while a script runs are reported on
  // stdout.
  for (const std::string line : {":2: '-1' is not a number", ":3: unknown command 'bogus'", ":4: fill wants"})
    EXPECT_NE(run.log.find(script.string() + line), std::string::npos) << line << "\n" << run.log;
  EXPECT_EQ(Read(data / "prefs.sqlite3"), saved);
  EXPECT_EQ(Run(folder / "no-such-script.txt").exitCode, 2);
}

}  // namespace
