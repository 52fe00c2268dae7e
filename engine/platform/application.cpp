#include "engine/platform/application.h"

#include <malloc.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"

extern char** environ;

namespace engine {
namespace {

// The prefix must be in lower case, since only the text's characters are lowered. The cast matters
// because tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char want, char got) {
    return std::tolower(static_cast<unsigned char>(got)) == want;
  });
}

}  // namespace

Application::Application() : opener(OpenWithSystemOpener) {}

void ReturnLargeBlocksWhenFreed() {
  // Setting the bound at all stops the C library moving it.
  if (mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 1)
    log::Warning("PLATFORM", "the allocator refuses a fixed mmap threshold");
}

bool IsWebAddress(std::string_view address) {
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(address, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(address, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  if (address.size() == schemeLength || address[schemeLength] == '/') return false;  // no host
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Application::OpenWebPage(std::string_view address) {
  if (!IsWebAddress(address)) {
    log::Warning("PLATFORM", "refused to open \"", address, "\": only http and https addresses are opened");
    return false;
  }
  if (!opener(std::string(address))) {
    log::Warning("PLATFORM", "could not start the web page opener for ", address);
    ++failedOpens;
    return false;
  }
  log::Info("PLATFORM", "opened ", address);
  return true;
}

void Application::NotifyPause(World& world, bool value) {
  if (paused == value) return;
  paused = value;
  world.SendApplicationPause(value);
}

#if defined(__EMSCRIPTEN__)
// A page has no processes: pages open in a new tab of the browser.
bool SpawnDetached(const std::string&, const std::vector<std::string>&, int* error) {
  if (error) *error = ENOSYS;
  return false;
}

bool OpenWithSystemOpener(const std::string& address) {
  const int opened =
      EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, address.c_str());
  // With noopener, browsers return null even when the tab opened; only a thrown error fails.
  (void)opened;
  return true;
}
#else
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments, int* error) {
  // Reap earlier openers so none stays a zombie; they are never waited for.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Only stdin, stdout and stderr go to the child: not the log, the store or the window's sockets,
  // whatever opened them and however.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int result = 0;
  // A machine out of process slots or memory for a moment refuses the start with EAGAIN or
  // ENOMEM; a later press would work, so this one is tried again rather than lost.
  for (int attempt = 0; attempt < 3; ++attempt) {
    result = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (result != EAGAIN && result != ENOMEM && result != EINTR) break;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (error) *error = result;
  return result == 0;
}

bool OpenWithSystemOpener(const std::string& address) {
  static const std::vector<std::vector<std::string> > kOpeners = {
      {"xdg-open"}, {"gio", "open"}, {"sensible-browser"}, {"x-www-browser"}};
  int error = 0;
  for (const std::vector<std::string>& opener : kOpeners) {
    std::vector<std::string> arguments(opener.begin() + 1, opener.end());
    arguments.push_back(address);
    if (SpawnDetached(opener.front(), arguments, &error)) return true;
    // Only a missing program sends the page to the next one; any other refusal is the system's.
    if (error != ENOENT) {
      log::Warning("PLATFORM", "could not start ", opener.front(), ": ", std::strerror(error));
      return false;
    }
  }
  log::Warning("PLATFORM",
               "no web page opener is installed (xdg-open, gio, sensible-browser, x-www-browser)");
  return false;
}
#endif

std::int64_t RunHeadless(World& world, Application& application, const HeadlessOptions& options) {
  std::int64_t frames = 0;
  // A negative limit runs until quit and 0 runs no frame. Quit is tested between frames, so the
  // frame that asks for it finishes and is counted.
  while (!application.QuitRequested() && (options.frames < 0 || frames < options.frames)) {
    world.Frame(options.step);
    ++frames;
  }
  return frames;
}

namespace {

std::filesystem::path AbsoluteOrEmpty(const char* text) {
  if (!text || !*text || !std::filesystem::path(text).is_absolute()) return {};
  return text;
}

std::filesystem::path HomeOfUser() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving found null. The entry's strings
  // live in buffer, so the path is copied out before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return AbsoluteOrEmpty(found->pw_dir);
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (auto xdg = AbsoluteOrEmpty(std::getenv("XDG_DATA_HOME")); !xdg.empty()) return xdg / "stomptown";
  std::filesystem::path home = AbsoluteOrEmpty(std::getenv("HOME"));
  if (home.empty()) home = HomeOfUser();
  if (home.empty()) {
    log::Error("PLATFORM",
               "no home folder is known (HOME is unset and the user database has none); give --data-dir DIR");
    return {};
  }
  return home / ".local" / "share" / "stomptown";
}

void WarnIfOthersCanWrite(const std::filesystem::path& folder) {
  struct stat info {};
  // A folder that cannot be examined gives no warning.
  if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return;
  log::Warning("PLATFORM", "the data folder ", folder.string(),
               " is writable by other users, who could change or replace the save; a private folder (chmod "
               "700) is safer");
}

bool EnsureDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), error);
    const int made = ::mkdir(folder.c_str(), 0700);
    const int reason = errno;
    if (made != 0 && !std::filesystem::is_directory(folder, error)) {
      log::Error("PLATFORM", "cannot create the data folder ", folder.string(), ": ", std::strerror(reason));
      return false;
    }
  }
  // Everything the game writes is made in it; a folder it may not write (read-only, immutable,
  // another user's) is said here in the system's words, not later as a file that failed to open.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    log::Error("PLATFORM", "the data folder ", folder.string(), " cannot be written: ", std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
