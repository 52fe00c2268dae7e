// Runs the game binary as a child process, without a shell and without a display, for the tests
// that need the real program: its exit code or the signal that stopped it, and what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct GameProcess {
  int exitCode = -1;  // -1 when a signal stopped it
  int signal = 0;     // the signal that stopped it, or 0
  std::string out, err;
  long maxRssKb = 0;  // the run's peak resident memory
};

struct ProcessLimits {
  rlim_t fileBytes = RLIM_INFINITY;  // the largest file the run may grow: a write past it is refused
  unsigned alarmSeconds = 0;         // a run that hangs (on a FIFO, say) is stopped after this; 0: never
};

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `binary` with `args`; `env` is added to this process's environment; stdout and stderr are
// kept in `scratch` (a folder of the test's own) while it runs.
inline GameProcess RunGameProcess(const std::string& binary, const std::vector<std::string>& args,
                                  const std::vector<std::pair<std::string, std::string>>& env,
                                  const std::filesystem::path& scratch, ProcessLimits limits = {}) {
  const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (limits.fileBytes != RLIM_INFINITY) {
      signal(SIGXFSZ, SIG_IGN);  // a refused write, not a killed game
      const rlimit limit{limits.fileBytes, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limits.alarmSeconds > 0) alarm(limits.alarmSeconds);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(outFd, 1);
    dup2(errFd, 2);
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  GameProcess run;
  run.maxRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = ReadWhole(out);
  run.err = ReadWhole(err);
  return run;
}

}  // namespace test
