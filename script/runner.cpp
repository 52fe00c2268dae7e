/*
 * Carries out the commands of a parsed script one after another against a running world and turns
 * the first failure into a message and an exit code. Session dispatches each command, and those
 * that take game time share one frame loop that also notices a frozen game. Log expectations
 * search the lines a LogTap has collected, so the tap has to exist before the lines it is asked
 * about are written.
 */
#include "script/runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "bot/level_bot.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/local_analytics.h"
#include "engine/sdk/local_sdks.h"
#include "engine/sdk/local_settings.h"
#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_targets.h"
#include "state/services.h"

namespace script {
namespace {

struct Outcome {
  int code = 0;  // 0 go on, 1 expectation failed, 2 could not act
  std::string message;
};

// std::get throws when the value holds neither an integer nor a string, so another kind of value
// needs its own branch here.
std::string Shown(const engine::prefs::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

Outcome Expected(const std::string& expected, const std::string& got) {
  return {1, "expected " + expected + ", got " + got};
}

std::string Decimal(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Quoted(std::string_view text) {
  std::string out;
  engine::sdk::AppendJsonString(out, text);
  return out;
}

bool Showing(const engine::Ref<engine::TextLabel>& label) {
  const engine::TextLabel* shown = label.Get();
  return shown && shown->GetObject().ActiveInHierarchy();
}

// The running level shows its completion or its capture message: it has ended and the scene
// change is under way.
bool LevelEnded() {
  const GameController* controller = GameController::Instance.Get();
  return controller && (Showing(controller->LevelCompleted) || Showing(controller->LevelFailed));
}

std::string CountersLeft() {
  const GameController* controller = GameController::Instance.Get();
  if (!controller) return "no level controller";
  std::string left;
  for (gameplay::Target target : gameplay::kAllTargets) {
    left += left.empty() ? "counters left: " : ", ";
    left += std::string(gameplay::TargetName(target)) + " " +
            std::to_string(controller->*GameController::kCounters[gameplay::Index(target)]);
  }
  return left;
}

class Session {
 public:
  // ownTap is declared before tap and so is constructed first; emplace() here depends on that
  // order. When the caller brings a log, ownTap stays empty and no second capture is installed.
  Session(const Script& s, RunContext& c)
      : script(s), context(c), world(c.runtime.GetWorld()), tap(c.log ? *c.log : ownTap.emplace()) {}

  int Run() {
    for (const Command& command : script.commands) {
      const Outcome outcome = Execute(command);
      // Called before the outcome is looked at, so it also runs after the command that fails.
      if (context.afterCommand) context.afterCommand();
      if (outcome.code != 0) {
        context.out << Where(script, command) << ": " << outcome.message << "\n";
        return outcome.code;
      }
      if (context.runtime.GetApplication().QuitRequested()) break;
    }
    return 0;
  }

 private:
  void Step() {
    if (context.frame) {
      context.frame();
    } else {
      world.Frame(context.step);
    }
  }

  // Counts frames rather than game time, so it ends even at time scale 0. Quit is checked before
  // each frame: if the third of 100 frames asks for it, three are run.
  Outcome RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !context.runtime.GetApplication().QuitRequested(); ++i) Step();
    return {};
  }

  // `done` false with outcome code 0 means that the time ran out or the game is quitting; Play
  // turns that into a failure, Steer does not.
  struct Ran {
    bool done = false;  // `done` held before the time was up
    Outcome outcome;    // a frozen game
  };

  // Runs frames, `drive` before each, until `done` holds or `seconds` of game time went by.
  Ran RunFor(double seconds, const std::function<bool()>& done, const std::function<void()>& drive) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // frame more. With 0 seconds the limit is already reached and no frame runs.
    const double until = world.GetTime().gameTime + seconds - 1e-9;
    // Ten minutes of frames without game time moving is a frozen game, not a long wait.
    std::int64_t frozenFrames = 0;
    while (!context.runtime.GetApplication().QuitRequested()) {
      // Tested before the clock, so a condition met by the very last frame still counts as done.
      if (done && done()) return {true, {}};
      if (world.GetTime().gameTime >= until) break;
      const double before = world.GetTime().gameTime;
      if (drive) drive();
      Step();
      // A single frame that moves the clock resets the count, so slow motion is not taken for a
      // freeze; the limit trips on the 36001st still frame in a row.
      frozenFrames = world.GetTime().gameTime > before ? 0 : frozenFrames + 1;
      if (frozenFrames > 36000)
        return {false, {2, "game time stands still (time scale 0): the wait cannot end"}};
    }
    return {};
  }

  Outcome WaitGameTime(double seconds) { return RunFor(seconds, {}, {}).outcome; }

  Outcome NeedLevel() {
    if (!GameController::Instance.Get() || !world.FindWithTag("Animal"))
      return {2,
              "no level is running (no level controller or no animal) in scene " + world.ActiveSceneName()};
    return {};
  }

  // Play and Steer call this before they look at how the frames ended, so a frozen game also
  // leaves both axes at 0. An earlier `axis` value for either is replaced, not restored.
  void ReleaseAxes() {
    context.runtime.GetInput().SetAxisOverride("Horizontal", 0);
    context.runtime.GetInput().SetAxisOverride("Vertical", 0);
  }

  // Code 2 for a frozen game takes precedence over code 1 for a level that has not ended. A quit
  // during play counts as not ended too.
  Outcome Play(double seconds) {
    if (Outcome none = NeedLevel(); none.code) return none;
    bot::LevelBot bot;
    engine::Input& input = context.runtime.GetInput();
    const Ran ran = RunFor(seconds, &LevelEnded, [&] { bot.Drive(world, input); });
    ReleaseAxes();
    if (ran.outcome.code) return ran.outcome;
    if (!ran.done) return Expected("the level to end within " + Decimal(seconds) + " s", CountersLeft());
    return {};
  }

  // Running out of time is no failure here; a script can check the result with its next
  // expectation. Code 2 comes from a missing level, a missing target or a frozen game.
  Outcome Steer(const std::string& path, double seconds) {
    if (Outcome none = NeedLevel(); none.code) return none;
    Outcome missing;
    engine::Object* found = Find(path, missing);
    if (!found) return missing;
    // Frames may destroy the target, so after this the raw pointer is not used; `over` and `drive`
    // ask the Ref again each time.
    const engine::Ref<engine::Object> goal(*found);
    bot::LevelBot bot;
    engine::Input& input = context.runtime.GetInput();
    const auto over = [&] { return LevelEnded() || !goal.Get() || !goal.Get()->ActiveInHierarchy(); };
    const auto drive = [&] {
      if (const engine::Object* to = goal.Get()) bot.DriveTo(world, input, *to);
    };
    const Ran ran = RunFor(seconds, over, drive);
    ReleaseAxes();
    return ran.outcome;
  }

  engine::Object* Find(const std::string& path, Outcome& missing) {
    engine::Object* object = world.Find(path);
    if (!object) missing = {2, "there is no object '" + path + "'"};
    return object;
  }

  Outcome Click(const std::string& path) {
    Outcome missing;
    engine::Object* object = Find(path, missing);
    if (!object) return missing;
    auto* button = object->GetComponent<engine::Button>();
    if (!button) return {2, "'" + path + "' is not a button"};
    if (!button->Click()) return {2, "'" + path + "' cannot be clicked now (hidden or not interactable)"};
    return {};
  }

  Outcome ExpectPref(const std::string& key, const std::string& value) {
    auto* prefs = state::StoreOf(world);
    if (!prefs) return {2, "the game has no preference store"};
    // Stands for a key that List does not contain. A listed entry replaces it below, which also
    // covers strings. The comparison is of text: a stored 3 equals "3" but not "03".
    std::string got = std::to_string(prefs->GetInt(key));
    for (const engine::prefs::Entry& entry : prefs->List())
      if (entry.key == key) got = Shown(entry.value);
    if (got != value) return Expected(key + " = " + value, got);
    return {};
  }

  // How many events `name` the event file holds, of this run when the run's id is known. A file
  // that is absent holds none; one that cannot be read (a link, a FIFO) sets `problem`.
  std::int64_t CountEvents(const std::string& name, const std::string& run, std::string& problem) {
    // Lines are searched as text, not parsed as JSON: a space after the colon in the file would
    // keep a line from matching.
    const std::string wanted = "\"name\":" + Quoted(name);
    const std::string ofRun = run.empty() ? "" : "\"run\":" + Quoted(run);
    std::string why;
    const int fd = engine::OpenPlainFile(context.eventFile, O_RDONLY, why);
    if (fd < 0) {
      std::error_code ignored;
      // symlink_status looks at the link itself, so a link to nowhere counts as existing and is
      // reported, while an absent file just gives 0.
      if (std::filesystem::exists(std::filesystem::symlink_status(context.eventFile, ignored)))
        problem = "cannot read " + context.eventFile.string() + ": " + why;
      return 0;
    }
    std::string text;
    char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    std::int64_t count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.find(wanted) != std::string::npos && line.find(ofRun) != std::string::npos) ++count;
    return count;
  }

  // `count` < 0: at least one.
  Outcome ExpectEvent(const std::string& name, std::int64_t count) {
    std::string run;
    if (engine::sdk::LocalAnalytics* analytics = context.runtime.LocalSdks().analytics) {
      analytics->WaitUntilWritten();
      run = analytics->RunId();
    }
    // Without the local service to wait on, allow the background writer a second.
    std::int64_t got = 0;
    std::string problem;
    for (int attempt = 0; attempt < 20 && problem.empty(); ++attempt) {
      got = CountEvents(name, run, problem);
      // With a run id WaitUntilWritten has already returned and one read is enough. Otherwise up
      // to 20 tries, 50 ms apart, make up the second: for count 2, finding 1 waits on, finding 2
      // or 3 stops.
      if (!run.empty() || (count < 0 ? got > 0 : got >= count)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!problem.empty()) return Expected("event " + name, problem);
    if (count < 0 && got == 0)
      return Expected("event " + name, "no such event in " + context.eventFile.string());
    if (count >= 0 && got != count)
      return Expected("event " + name + " " + std::to_string(count) + " times", std::to_string(got));
    return {};
  }

  Outcome ChangeAds(const std::string& list) {
    engine::sdk::LocalAds* ads = context.runtime.LocalSdks().ads;
    if (!ads) return {2, "the game runs no local ad network"};
    // A copy is edited, so a list that does not parse leaves the network's settings as they were.
    engine::sdk::LocalAdsSettings next = ads->Settings();
    if (std::string error = engine::sdk::ParseAdsSettings(list, next); !error.empty()) return {2, error};
    ads->SetSettings(next);
    return {};
  }

  Outcome DumpPrefs() {
    auto* prefs = state::StoreOf(world);
    if (!prefs) return {2, "the game has no preference store"};
    for (const engine::prefs::Entry& entry : prefs->List())
      context.out << entry.key << "\t" << Shown(entry.value) << "\n";
    return {};
  }

  // Reads w without checking its size and relies on parsing to have supplied the arguments each op
  // needs.
  Outcome Execute(const Command& command) {
    const auto& w = command.words;
    switch (command.op) {
      case Op::Click:
        return Click(w[0]);
      case Op::Press:
        context.runtime.GetInput().PressButton(w[0]);
        return {};
      case Op::Axis:
        context.runtime.GetInput().SetAxisOverride(w[0], static_cast<float>(command.number));
        return {};
      case Op::Wait:
        return WaitGameTime(command.number);
      case Op::Frames:
        return RunFrames(static_cast<std::int64_t>(command.number));
      case Op::Clock: {
        auto& clock = context.runtime.DeviceClock();
        // Shifts add up: +24 followed by -1 leaves the clock 23 hours ahead of where it began.
        clock.SetShift(clock.Shift() + std::chrono::hours(static_cast<long>(command.number)));
        return {};
      }
      case Op::App:
        context.runtime.NotifyPause(w[0] == "pause");
        return {};
      case Op::Ads:
        return ChangeAds(w[0]);
      case Op::ExpectPref:
        return ExpectPref(w[0], w[1]);
      case Op::ExpectActive: {
        Outcome missing;
        engine::Object* object = Find(w[0], missing);
        if (!object) return Expected(w[0] + " active", "no such object");
        if (!object->ActiveInHierarchy()) return Expected(w[0] + " active", "inactive");
        return {};
      }
      // A missing object is code 2 here, not a pass: a misspelt path would otherwise look
      // inactive. `expect active` reports it as code 1.
      case Op::ExpectInactive: {
        Outcome missing;
        engine::Object* object = Find(w[0], missing);
        if (!object) return missing;
        if (object->ActiveInHierarchy()) return Expected(w[0] + " inactive", "active");
        return {};
      }
      case Op::ExpectText: {
        Outcome missing;
        engine::Object* object = Find(w[0], missing);
        if (!object) return missing;
        auto* label = object->GetComponent<engine::TextLabel>();
        if (!label) return {2, "'" + w[0] + "' is not a text label"};
        if (label->text != w[1]) return Expected("'" + w[1] + "'", "'" + label->text + "'");
        return {};
      }
      case Op::ExpectScene:
        if (world.ActiveSceneName() != w[0])
          return Expected("scene " + w[0], "scene " + world.ActiveSceneName());
        return {};
      case Op::ExpectEvent:
        return ExpectEvent(w[0], w.size() > 1 ? static_cast<std::int64_t>(command.number) : -1);
      case Op::ExpectLog:
        if (!tap.Contains(w[0])) return Expected("a log line with '" + w[0] + "'", "none");
        return {};
      case Op::DumpPrefs:
        return DumpPrefs();
      case Op::Play:
        return Play(command.number);
      case Op::Steer:
        return Steer(w[0], command.number);
    }
    return {2, "unknown command"};
  }

  const Script& script;
  RunContext& context;
  engine::World& world;
  std::optional<LogTap> ownTap;  // when the caller tapped no log
  LogTap& tap;
};

}  // namespace

LogTap::LogTap() {
  // The callback keeps a pointer to this tap, so the tap must stay where it is while installed.
  // Subsystem and message are joined first, so a search can cover both, as in "STATE: stored".
  engine::log::SetCapture([this](engine::log::Level, std::string_view subsystem, std::string_view message) {
    std::string line = std::string(subsystem) + ": " + std::string(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  });
}

// Without this the log would go on calling into a destroyed object.
LogTap::~LogTap() { engine::log::SetCapture({}); }

bool LogTap::Contains(const std::string& text) {
  std::lock_guard lock(mutex);
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int Run(const Script& script, RunContext& context) { return Session(script, context).Run(); }

}  // namespace script
