// The game binary end to end in a window of SDL's EGL "offscreen" driver: a scripted run that
// writes a screenshot, a script run in the window. Skips where no GL context can be made.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the command did not end with a normal exit, so it cannot be
// mistaken for a code the game returns.
struct GameRun {
  int exitCode = -1;
  std::string output;
};

// The binary and every path here are the build's own; nothing from outside reaches the shell.
GameRun RunGame(const fs::path& folder, const std::string& arguments,
                const std::string& environment = "-u DISPLAY SDL_VIDEODRIVER=offscreen") {
  const fs::path log = folder / "output.txt";
  // The paths are single-quoted so that spaces in them survive, while arguments goes in as written
  // and has to carry its own quotes. Standard error joins standard output in the log, so the tests
  // can search both as one text.
  const std::string command = "env " + environment + " '" + std::string(STOMPTOWN_BINARY) + "' --data-dir '" +
                              folder.string() + "' " + arguments + " > '" + log.string() + "' 2>&1";
  // std::system waits for the game to end, so the log is complete when it is read below.
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::ostringstream text;
  text << in.rdbuf();
  // The status is a wait status, not the exit code itself: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

struct WindowedRun : ::testing::Test {
  test::TemporaryFolder temporary;
  const fs::path& folder = temporary.Path();
};

TEST_F(WindowedRun, WritesAScreenshotOfTheSandboxThatShowsSomething) {
  const fs::path shot = folder / "shot.png";
  const GameRun run =
      RunGame(folder, "--scene sandbox --frames 30 --no-vsync --screenshot '" + shot.string() + "'");
  // Both the code and the message are needed to skip. An exit with 1 for another reason goes on to
  // the assertion below and fails with the output shown.
  if (run.exitCode == 1 && run.output.find("no window can be opened") != std::string::npos) {
    GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(fs::exists(shot)) << run.output;
  EXPECT_GT(fs::file_size(shot), 0u);
  int width = 0, height = 0, channels = 0;
  // The final 3 asks stb_image for three bytes a pixel whatever the file holds, and the loop below
  // steps by that amount.
  unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  bool varied = false;
  // Starts at the second pixel and compares each with the first, stopping at the first difference.
  // A picture of one colour is scanned to its end and leaves varied false.
  for (int i = 3; i < width * height * 3 && !varied; i += 3) {
    varied = pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
  }
  // The buffer belongs to the caller. The checks since the null test are EXPECTs, which do not
  // return early, so this line is reached even when the size is wrong.
  stbi_image_free(pixels);
  EXPECT_TRUE(varied) << "the picture is one colour";
  EXPECT_NE(run.output.find("first frame presented"), std::string::npos) << run.output;
}

TEST_F(WindowedRun, AnUnknownSceneEndsTheRunWithAMessage) {
  const GameRun run = RunGame(folder, "--scene nowhere --frames 1");
  // The two failures have different codes: 1 when no window opens, 2 for a scene that does not
  // exist.
  if (run.exitCode == 1) GTEST_SKIP() << "no window here";
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("no scene 'nowhere'"), std::string::npos) << run.output;
}

// A script in the window: the same commands and exit codes as headless, at real time.
TEST_F(WindowedRun, AScriptRunsInTheWindowWaitingGameTimeThatFollowsTheClock) {
  const auto write = [&](const char* name, const std::string& text) {
    const fs::path file = folder / name;
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game is started.
    std::ofstream(file) << text;
    return file;
  };
  const fs::path good =
      write("good.txt",
            "frames 3\nexpect scene GamePlay\nexpect pref dCity 1\naxis Vertical 1\nwait 1.5\n"
            "axis Vertical 0\npress Attack\nframes 2\n");
  const auto started = std::chrono::steady_clock::now();
  const GameRun run = RunGame(folder, "--scene GamePlay --script '" + good.string() + "'");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (run.exitCode == 1 && run.output.find("no window can be opened") != std::string::npos) {
    GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("every command ran, every expectation held"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("first frame presented"), std::string::npos) << run.output;
  // Only a lower bound: starting the process and the script's other frames add to the 1.5 seconds.
  EXPECT_GE(seconds, 1.5) << "a wait counts game time, which follows the window's clock";

  const fs::path failing = write("failing.txt", "frames 2\nexpect pref dCity 7\n");
  const GameRun failed = RunGame(folder, "--scene GamePlay --script '" + failing.string() + "'");
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  // The text is checked as well as the code, since 1 is also the exit code for a missing window.
  // The number after the path is the script line, here the second.
  EXPECT_NE(failed.output.find(failing.string() + ":2: expected dCity = 7, got 1"), std::string::npos)
      << failed.output;

  // Checked before the window opens.
  const fs::path wrong = write("wrong.txt", "frames 2\nbogus\n");
  const GameRun refused = RunGame(folder, "--scene GamePlay --script '" + wrong.string() + "'");
  EXPECT_EQ(refused.exitCode, 2) << refused.output;
  EXPECT_NE(refused.output.find(wrong.string() + ":2: unknown command 'bogus'"), std::string::npos)
      << refused.output;
  EXPECT_EQ(refused.output.find("first frame presented"), std::string::npos) << refused.output;
}

// With no display of any kind the player reads our one message, not a line from a display probe.
TEST_F(WindowedRun, NoDisplayAtAllGivesOnlyTheGamesMessage) {
  // The third argument replaces the default environment, so the offscreen driver is not selected
  // and none of these variables is inherited from the shell.
  const GameRun run = RunGame(folder, "--scene sandbox --frames 1",
                              "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("no window can be opened"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
}

// A save that could not be read is moved aside and the player is told on the game's own panel over
// the first screen, with an OK button, not in a system message box that may not show.
TEST_F(WindowedRun, AMovedAsideSaveIsToldOnTheGamesOwnPanel) {
  std::ofstream(folder / "prefs.sqlite3") << "not a save at all";
  const fs::path script = folder / "notice.txt";
  std::ofstream(script) << "frames 3\nexpect active Notice/Card/OK\nexpect text Notice/Card/Title YOUR SAVE\n"
                           "click Notice/Card/OK\nframes 2\nexpect active Splash\n";
  const GameRun run = RunGame(folder, "--script '" + script.string() + "'");
  if (run.exitCode == 1 && run.output.find("no window can be opened") != std::string::npos) {
    GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("moved it aside"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("no message box"), std::string::npos) << run.output;
}

// An event file that is a link is not written, and the player is told which file and why.
TEST_F(WindowedRun, AFileTheGameWillNotWriteIsToldOnTheGamesOwnPanel) {
  std::ofstream(folder / "victim") << "keep me";
  fs::create_symlink(folder / "victim", folder / "analytics.jsonl");
  const fs::path script = folder / "notice.txt";
  std::ofstream(script)
      << "frames 3\nexpect text Notice/Card/Title A FILE OF THE GAME\nclick Notice/Card/OK\n"
         "frames 2\nexpect active Splash\n";
  const GameRun run = RunGame(folder, "--script '" + script.string() + "'");
  if (run.exitCode == 1 && run.output.find("no window can be opened") != std::string::npos) {
    GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::ifstream victim(folder / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
}

}  // namespace
