// app/driven_run: a run that a script (--script) or the bot (--autoplay) drives instead of the
// player, the same in both front ends: headless it steps fixed frames as fast as it can; in the
// window it runs the window's real-time frames, so it is a demo that shows everything.
//
// Contract
// - Made before the game is built: it checks the whole script (each error logged as "SCRIPT:
//   FILE:LINE: ...") and taps the log, so `expect log` also sees the start scene's lines.
// - Run plays it out, one `frame` at a time, and returns the exit code: a script's 0, 1 or 2 (as
//   script::Run); the bot's 0, or 1 when it gave up (ten minutes of game time a level), logged
//   with the level it was at and the game seconds spent under full-screen ads.
// - A run stops early when the game quits (a Quit button, the window closed).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/options.h"
#include "bot/level_bot.h"
#include "engine/runtime/runtime.h"
#include "script/runner.h"
#include "script/script.h"

namespace app {

class DrivenRun {
 public:
  explicit DrivenRun(const Options& options);
  DrivenRun(const DrivenRun&) = delete;
  DrivenRun& operator=(const DrivenRun&) = delete;

  // A script or the bot was asked for.
  bool Drives() const { return parsed.has_value() || autoplay.has_value(); }
  // The script has errors: nothing may run (exit 2).
  bool Refused() const { return parsed && !parsed->errors.empty(); }

  int Run(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
          const std::function<void()>& frame);

 private:
  int RunScript(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
                const std::function<void()>& frame, const std::function<void()>& afterCommand);
  int RunAutoplay(engine::Runtime& runtime, const std::function<void()>& frame);

  std::optional<script::Script> parsed;
  std::optional<script::LogTap> log;
  std::optional<int> autoplay;
  bot::BotStyle botStyle;
};

}  // namespace app
