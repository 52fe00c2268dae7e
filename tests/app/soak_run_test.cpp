// A short soak of the binary: the bot plays levels from the splash headless, and the process's
// resident memory after the last of them has not grown past a bound from what it was after the
// first few, once every scene, model and allocator pool has been made. tools/soak is the long
// form (500 levels under the sanitizers, a 5 % bound).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Under a sanitizer the resident memory is mostly the sanitizer's own (freed blocks held back,
// shadow memory), which grows for hundreds of levels before it levels off.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// VmRSS of a running process in kB; 0 once it has gone.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

// The game, headless with its own data folder, its stdout (one line a level) read here.
class BotRun {
 public:
  BotRun(const fs::path& data, int levels) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data.parent_path() / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> words = {STOMPTOWN_BINARY, "--headless", "--data-dir",
                                      data.string(),    "--autoplay", std::to_string(levels)};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, STOMPTOWN_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    lines = fdopen(pipeEnds[0], "r");
  }
  ~BotRun() {
    if (pid > 0 && !waited) {
      kill(pid, SIGKILL);
      Wait();
    }
    if (lines) std::fclose(lines);
  }
  BotRun(const BotRun&) = delete;
  BotRun& operator=(const BotRun&) = delete;

  bool Started() const { return pid > 0 && lines; }
  pid_t Pid() const { return pid; }
  // The next level's line, or false at the end of the output.
  bool NextLine(std::string& line) {
    char* text = nullptr;
    std::size_t size = 0;
    const ssize_t length = getline(&text, &size, lines);
    if (length > 0) line.assign(text, static_cast<std::size_t>(length) - (text[length - 1] == '\n'));
    std::free(text);
    return length > 0;
  }
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    waited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid = -1;
  std::FILE* lines = nullptr;
  bool waited = false;
};

TEST(Soak, ResidentMemoryStaysFlatOverSixteenBotLevels) {
  if (kSanitized) GTEST_SKIP() << "memory is the sanitizer's here; tools/soak is the long run under ASan";
  constexpr int kFirst = 8;  // every kind has played both maps: every scene and model has been built
  constexpr int kLast = 16;  // after a second round of them: the sample the bound is checked on
  // The whole game runs in about 22 MB and stays within a few kB of it from level to level; a
  // scene, a world or a model kept alive each level passes this within eight levels.
  constexpr long kBoundKb = 2 * 1024;
  const test::TemporaryFolder temporary;
  const fs::path& folder = temporary.Path();
  fs::create_directories(folder / "data");

  long first = 0, last = 0;
  int count = 0, exitCode = -1;
  std::vector<std::string> played;
  {
    // One level more than sampled, so the process is still there after the last counted level.
    BotRun run(folder / "data", kLast + 1);
    ASSERT_TRUE(run.Started());
    std::string line;
    while (run.NextLine(line)) {
      played.push_back(line);
      ++count;
      if (count == kFirst) first = ResidentKb(run.Pid());
      if (count == kLast) last = ResidentKb(run.Pid());
    }
    exitCode = run.Wait();
  }
  std::ifstream log(folder / "stderr.txt");
  const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());

  ASSERT_EQ(exitCode, 0) << logText;
  ASSERT_EQ(count, kLast + 1);
  for (const std::string& line : played)
    EXPECT_TRUE(line.find(" completed ") != std::string::npos || line.find(" failed ") != std::string::npos)
        << line;
  std::printf("soak: RSS %ld kB after level %d, %ld kB after level %d\n", first, kFirst, last, kLast);
  ASSERT_GT(first, 0);
  EXPECT_LT(last - first, kBoundKb) << "after level " << kFirst << ": " << first << " kB, after level "
                                    << kLast << ": " << last << " kB";
}

}  // namespace
