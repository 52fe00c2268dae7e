#include "app/driven_run.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game.h"
#include "bot/autoplay.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_cli.h"
#include "state/services.h"

namespace app {
namespace {

// With STOMPTOWN_TRACE_PREFS=FILE, in a build with the test hooks, each state the save passes
// through between two actions (after a frame, after a script command) is appended to FILE as
// `prefs list` prints it, followed by an empty line, once each time it changes: the states a
// crash may leave on disk, for the tests that kill the game at each of its writes.
class PrefsTrace {
 public:
  explicit PrefsTrace(engine::World& worldIn) : world(worldIn) {
#ifdef STOMPTOWN_TEST_HOOKS
    if (const char* file = std::getenv("STOMPTOWN_TRACE_PREFS")) out.open(file, std::ios::app);
#endif
    Record();
  }

  void Record() {
    auto* prefs = state::StoreOf(world);
    if (!out.is_open() || !prefs) return;
    std::ostringstream listed, ignored;
    const std::string list[] = {"list"};
    engine::prefs::RunPrefsCommand(*prefs, list, listed, ignored);
    if (listed.str() == last) return;
    last = listed.str();
    out << last << '\n' << std::flush;
  }

 private:
  engine::World& world;
  std::ofstream out;
  std::string last;
};

}  // namespace

DrivenRun::DrivenRun(const Options& options)
    : autoplay(options.autoplay),
      botStyle(options.carelessBot ? bot::BotStyle::Careless : bot::BotStyle::Careful) {
  if (!options.script) return;
  parsed = script::ParseFile(options.script->string());
  for (const std::string& error : parsed->errors) engine::log::Error("SCRIPT", error);
  if (parsed->errors.empty()) log.emplace();
}

int DrivenRun::Run(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
                   const std::function<void()>& frame) {
  PrefsTrace trace(runtime.GetWorld());
  const std::function<void()> traced = [&] {
    frame();
    trace.Record();
  };
  if (parsed) return RunScript(runtime, dataFolder, traced, [&] { trace.Record(); });
  if (autoplay) return RunAutoplay(runtime, traced);
  return 0;
}

int DrivenRun::RunScript(engine::Runtime& runtime, const std::filesystem::path& dataFolder,
                         const std::function<void()>& frame, const std::function<void()>& afterCommand) {
  script::RunContext context{runtime, AnalyticsFile(dataFolder), std::cout};
  context.log = &*log;
  context.frame = frame;
  context.afterCommand = afterCommand;
  const int code = script::Run(*parsed, context);
  if (code == 0) engine::log::Info("SCRIPT", parsed->file, ": every command ran, every expectation held");
  return code;
}

// The bot plays until it has ended its levels, or gives up once the run has taken ten game minutes
// for each level asked for.
int DrivenRun::RunAutoplay(engine::Runtime& runtime, const std::function<void()>& frame) {
  constexpr double kSecondsPerLevel = 600;
  bot::Autoplay bot(*autoplay, std::cout, botStyle);
  engine::World& world = runtime.GetWorld();
  const double limit = kSecondsPerLevel * *autoplay;
  while (bot.Step(world, runtime.GetInput()) && !runtime.GetApplication().QuitRequested()) {
    if (world.GetTime().gameTime > limit) {
      engine::log::Error("BOT", "gave up ", bot.Whereabouts(world), " after ", bot.LevelsPlayed(),
                         " levels: the run has taken ", static_cast<long>(world.GetTime().gameTime),
                         " game seconds, past the bot's limit of ", kSecondsPerLevel,
                         " game seconds a level (", static_cast<long>(limit), " for ", *autoplay, "); ",
                         static_cast<long>(bot.AdSeconds()), " of them under full-screen ads");
      return 1;
    }
    frame();
  }
  engine::log::Info("BOT", bot.LevelsPlayed(), " levels in ", static_cast<long>(world.GetTime().gameTime),
                    " game seconds");
  return 0;
}

}  // namespace app
