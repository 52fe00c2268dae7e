// script/runner: runs a checked script against a running game, headless or in its window.
//
// Contract
// - Commands run in file order between frames; `wait` and `frames` run frames, every other command
//   acts at once between two frames. A frame is the context's `frame` (the window's real-time
//   frame) or, with none, a fixed step of the world (1/60 s). `wait` counts game time either way.
// - The first failed expectation stops the run: "FILE:LINE: expected ..., got ...", exit 1.
//   A command that cannot act (no such object, no button there) stops it the same way, exit 2,
//   so a script naming a missing widget fails loudly instead of passing by doing nothing.
// - `expect log` looks at every log line written since the LogTap began (the caller's, made
//   before the game is built, or else one made when the run starts); `expect event` at the
//   analytics event file, giving the background writer up to a second to catch up.
// - The save is only what the game itself writes; the runner writes nothing to it.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "script/script.h"

namespace script {

// Keeps every log line from its making on, still passed on to stderr as the game prints it.
class LogTap {
 public:
  LogTap();
  ~LogTap();
  LogTap(const LogTap&) = delete;
  LogTap& operator=(const LogTap&) = delete;
  bool Contains(const std::string& text);

 private:
  std::mutex mutex;  // the analytics worker may log too
  std::vector<std::string> lines;
};

struct RunContext {
  engine::Runtime& runtime;
  std::filesystem::path eventFile;  // the analytics event file
  std::ostream& out;                // dump prefs, progress
  float step = 1.0f / 60.0f;
  std::function<void()> frame;         // empty: world.Frame(step)
  LogTap* log = nullptr;               // none: the run taps the log from its first command
  std::function<void()> afterCommand;  // empty: nothing; else called once each command has acted
};

// 0 when every command ran and every expectation held; 1 on a failed expectation; 2 when a
// command could not act.
int Run(const Script& script, RunContext& context);

}  // namespace script
