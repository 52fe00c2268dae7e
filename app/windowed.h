// app/windowed: the game in a window, in real time.
//
// - Opens the window (--width, --height, --fullscreen, --no-vsync), the renderer, the widget layer
//   and the world's RenderSystem, then runs frames of real elapsed time (capped at kMaxFrameTime so a
//   stall does not fling the physics) until the window closes, the game quits or --frames is reached.
// - --script FILE and --autoplay N drive the same real-time frames (app/driven_run.h): a demo in
//   which game time follows the frame clock, ending with the run's own exit code.
// - --screenshot FILE writes frame N (--frames N, default 1) as a PNG and quits; the exit code is 1
//   when it could not be written.
// - Without a display or an OpenGL 3.3 driver it logs "APP: ..." and returns 1; the notices it was
//   given then go to a message box or stderr (app/notices.h).
// - The notices are shown over the start scene on the game's notice panel, one above the other.
// - F3 shows the frame counters, F11 toggles fullscreen, F12 writes
//   screenshot-<UTC time>.png into the data folder.
// - Logs the start-up time (process start to the first presented frame) and, at the end, the mean
//   frame rate and the frame time split (simulation, render).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/notices.h"
#include "app/options.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "replay/player.h"

namespace app {

inline constexpr float kMaxFrameTime = 0.25f;

// A recorded level in the window, at the speed it was played: Space pauses and resumes, Right
// doubles the speed up to 4x (the frames between two pictures are played without drawing), Left
// halves it back to 1x, Escape or closing the window stops it (code 0, "stopped at frame N").
// No device input reaches the game: it reads what was recorded. F12 writes
// replay-<UTC time>.png into the data folder, F11 toggles fullscreen.
replay::PlayResult RunWindowedReplay(const Options& options, const replay::Replay& recorded,
                                     const std::filesystem::path& dataFolder);

// The windowed game between its start and its end, for a caller that runs the frames itself (a
// browser's main loop). `options`, `dataFolder` and `prefs` must outlive it.
class WindowedGame {
 public:
  // Opens everything RunWindowed opens; nullptr, with the exit code in `exitCode`, when it cannot.
  static std::unique_ptr<WindowedGame> Start(const Options& options, const std::filesystem::path& dataFolder,
                                             engine::prefs::PreferenceStore& prefs,
                                             const std::vector<PlayerNotice>& notices, int& exitCode);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // One frame; false once the run is over (see RunWindowed).
  bool Frame();
  // Every frame until the end (a script or the bot drives them when asked for); the exit code.
  int Run(const std::filesystem::path& dataFolder);
  // Closes the run's recording and writes the closing log line; false when the --screenshot asked
  // for was not written.
  bool Finish();
  engine::Runtime& GetRuntime();

 private:
  struct Parts;
  explicit WindowedGame(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts;
};

// Returns the process exit code.
int RunWindowed(const Options& options, const std::filesystem::path& dataFolder,
                engine::prefs::PreferenceStore& prefs, const std::vector<PlayerNotice>& notices);

}  // namespace app
