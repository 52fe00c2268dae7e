#include "script/runner.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/local_settings.h"
#include "engine/ui/ui.h"

namespace script {
namespace {

struct Outcome {
  int code = 0;  // 0 go on, 1 expectation failed, 2 could not act
  std::string message;
};

std::string Shown(const engine::prefs::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

Outcome Expected(const std::string& expected, const std::string& got) {
  return {1, "expected " + expected + ", got " + got};
}

class Session {
 public:
  Session(const Script& s, RunContext& c)
      : script(s), context(c), world(c.runtime.GetWorld()), tap(c.log ? *c.log : ownTap.emplace()) {}

  int Run() {
    for (const Command& command : script.commands) {
      const Outcome outcome = Execute(command);
      if (outcome.code != 0) {
        context.out << Where(script, command) << ": " << outcome.message << "\n";
        return outcome.code;
      }
      if (context.runtime.GetApplication().QuitRequested()) break;
    }
    return 0;
  }

 private:
  void Step() { world.Frame(context.step); }

  Outcome RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !context.runtime.GetApplication().QuitRequested(); ++i) Step();
    return {};
  }

  Outcome WaitGameTime(double seconds) {
    const double until = world.GetTime().gameTime + seconds - 1e-9;
    // Ten minutes of frames without game time moving is a frozen game, not a long wait.
    std::int64_t frozenFrames = 0;
    while (world.GetTime().gameTime < until && !context.runtime.GetApplication().QuitRequested()) {
      const double before = world.GetTime().gameTime;
      Step();
      frozenFrames = world.GetTime().gameTime > before ? 0 : frozenFrames + 1;
      if (frozenFrames > 36000) return {2, "game time stands still (time scale 0): the wait cannot end"};
    }
    return {};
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
    auto* prefs = world.Service<engine::prefs::PreferenceStore>();
    if (!prefs) return {2, "the game has no preference store"};
    std::string got = std::to_string(prefs->GetInt(key));
    for (const engine::prefs::Entry& entry : prefs->List())
      if (entry.key == key) got = Shown(entry.value);
    if (got != value) return Expected(key + " = " + value, got);
    return {};
  }

  Outcome ExpectEvent(const std::string& name) {
    const std::string wanted = "\"name\":\"" + name + "\"";
    // The writer reaches the file within about 100 ms; allow it a second.
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::ifstream in(context.eventFile);
      std::string line;
      while (std::getline(in, line))
        if (line.find(wanted) != std::string::npos) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Expected("event " + name, "no such event in " + context.eventFile.string());
  }

  Outcome ChangeAds(const std::string& list) {
    engine::sdk::LocalAds* ads = context.runtime.LocalSdks().ads;
    if (!ads) return {2, "the game runs no local ad network"};
    engine::sdk::LocalAdsSettings next = ads->Settings();
    if (std::string error = engine::sdk::ParseAdsSettings(list, next); !error.empty()) return {2, error};
    ads->SetSettings(next);
    return {};
  }

  Outcome DumpPrefs() {
    auto* prefs = world.Service<engine::prefs::PreferenceStore>();
    if (!prefs) return {2, "the game has no preference store"};
    for (const engine::prefs::Entry& entry : prefs->List())
      context.out << entry.key << "\t" << Shown(entry.value) << "\n";
    return {};
  }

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
        return ExpectEvent(w[0]);
      case Op::ExpectLog:
        if (!tap.Contains(w[0])) return Expected("a log line with '" + w[0] + "'", "none");
        return {};
      case Op::DumpPrefs:
        return DumpPrefs();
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
  engine::log::SetCapture([this](engine::log::Level, std::string_view subsystem, std::string_view message) {
    std::string line = std::string(subsystem) + ": " + std::string(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  });
}

LogTap::~LogTap() { engine::log::SetCapture({}); }

bool LogTap::Contains(const std::string& text) {
  std::lock_guard lock(mutex);
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int Run(const Script& script, RunContext& context) { return Session(script, context).Run(); }

}  // namespace script
