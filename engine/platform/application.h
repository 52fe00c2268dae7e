// engine/platform/application: the services the game asks of the application, and the headless
// main loop.
//
// Contract
// - OpenWebPage opens only http:// and https:// addresses (no spaces or control characters). It
//   runs the system's opener (xdg-open by default) directly, never through a shell, with the
//   address as its one argument, and does not wait for it. Anything else is refused with a log line.
//   The opener inherits stdin, stdout and stderr only, no other descriptor of the game. Where
//   xdg-open is not installed the next of gio open, sensible-browser and x-www-browser is tried;
//   a start the system refuses for a while (no process slot or memory free, a signal) is tried
//   again at once, so a busy machine does not lose the press. A page that cannot be opened is
//   logged with the system's reason and counted (FailedOpens), so a screen can say so.
// - Quit asks the main loop to stop after the current frame.
// - Pause and resume notifications reach every active behaviour (OnApplicationPause).
// - The headless loop runs frames of a fixed step (1/60 s by default) as fast as it can.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class Application {
 public:
  // Runs the opener with the address as its one argument; true when it could be started.
  using Opener = std::function<bool(const std::string& address)>;

  Application();
  void SetOpener(Opener value) { opener = std::move(value); }

  // False (and a log line) when the address is refused or the opener could not be started.
  bool OpenWebPage(std::string_view address);
  // How many pages could not be opened this run: a poller compares it with the count it last saw.
  std::uint64_t FailedOpens() const { return failedOpens; }
  void Quit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  // The application went to the background / came back; tells the world's behaviours once per change.
  void NotifyPause(World& world, bool paused);
  bool Paused() const { return paused; }

 private:
  Opener opener;
  std::uint64_t failedOpens = 0;
  bool quitRequested = false;
  bool paused = false;
};

// Call once at the start of main, before anything large is allocated. Keeps the C library handing
// blocks of 128 KB and more straight back to the system when they are freed. By default it raises
// that bound to the largest block freed so far, so after the start's scratch buffers (the sound
// loops are mixed in float rings of several MB) a driver's textures come from the heap and stay
// in the process's memory after they are deleted.
void ReturnLargeBlocksWhenFreed();

// True for an http:// or https:// address with a host and no whitespace or control characters.
bool IsWebAddress(std::string_view address);

// Starts `program` with `arguments` (found on PATH), without a shell; true when it started. A
// start refused for a passing reason (EAGAIN, ENOMEM, EINTR) is tried again, up to three times.
// On failure `error`, when given, receives the system's error number.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   int* error = nullptr);
// The system's opener of web pages: the first of xdg-open, gio open, sensible-browser and
// x-www-browser that is installed, started with the address; false (with a log line giving the
// reason) when none could be started.
bool OpenWithSystemOpener(const std::string& address);

struct HeadlessOptions {
  std::int64_t frames = -1;  // -1: until Quit
  float step = 1.0f / 60.0f;
};

// Runs frames until the count is reached or the application quits; returns frames run.
std::int64_t RunHeadless(World& world, Application& application, const HeadlessOptions& options);

// The player's data folder: $XDG_DATA_HOME/stomptown, else <home>/.local/share/stomptown, the home
// folder being $HOME or else the user database's. Relative values are ignored; empty (logged) when
// there is no absolute home at all: a data folder under the current folder is never a default.
std::filesystem::path DefaultDataFolder();
// Creates the folder (and parents) with mode 0700 when missing; false, with a log line giving the
// system's reason, when it cannot be made or this process may not write into it.
bool EnsureDataFolder(const std::filesystem::path& folder);
// Logs a warning when users other than the owner may write into the folder: they could change or
// swap the save.
void WarnIfOthersCanWrite(const std::filesystem::path& folder);

}  // namespace engine
