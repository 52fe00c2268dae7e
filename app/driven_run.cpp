/*
 * Picks the driver of a run from the options and plays it to an exit code. The constructor parses
 * the script and starts the log tap; Run then hands over to the script, which wins when a bot is
 * asked for too, or to the bot. Time advances through the caller's `frame`, so the same loop
 * serves both front ends.
 */
#include "app/driven_run.h"

#include <iostream>

#include "app/game.h"
#include "bot/autoplay.h"
#include "engine/core/log.h"

namespace app {

DrivenRun::DrivenRun(const Options& options) : autoplay(options.autoplay) {
  if (!options.script) return;
  parsed = script::ParseFile(options.script->string());
  for (const std::string& error : parsed->errors) engine::log::Error("SCRIPT", error);
  if (parsed->errors.empty()) log.emplace();
}

int DrivenRun::Run(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
                   const std::function<void()>& frame) {
  if (parsed) return RunScript(runtime, dataFolder, frame);
  if (autoplay) return RunAutoplay(runtime, frame);
  return 0;
}

int DrivenRun::RunScript(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
                         const std::function<void()>& frame) {
  script::RunContext context{runtime, AnalyticsFile(dataFolder), std::cout};
  // The tap exists only for a script without errors, so callers must check Refused() before Run,
  // as RunHeadlessGame does.
  context.log = &*log;
  context.frame = frame;
  const int code = script::Run(*parsed, context);
  if (code == 0) engine::log::Info("SCRIPT", parsed->file, ": every command ran, every expectation held");
  return code;
}

// The bot plays until it has ended its levels, or gives up after ten game minutes a level.
int DrivenRun::RunAutoplay(engine::Runtime& runtime, const std::function<void()>& frame) {
  bot::Autoplay bot(*autoplay, std::cout);
  engine::World& world = runtime.GetWorld();
  const double limit = 600.0 * *autoplay;
  // A quit ends the loop like a finished bot does, with exit code 0; only passing the limit, 1800
  // game seconds for three levels, returns 1.
  while (bot.Step(world, runtime.GetInput()) && !runtime.GetApplication().QuitRequested()) {
    if (world.GetTime().gameTime > limit) {
      engine::log::Error("BOT", "gave up after ", bot.LevelsPlayed(), " levels");
      return 1;
    }
    frame();
  }
  engine::log::Info("BOT", bot.LevelsPlayed(), " levels in ", static_cast<long>(world.GetTime().gameTime),
                    " game seconds");
  return 0;
}

}  // namespace app
