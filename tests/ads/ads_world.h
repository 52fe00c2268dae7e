// A world with a memory preference store, the scriptable SDKs and the ad service on a root "Ads";
// Start() runs the first frame, so the service has started. Log lines are captured in `lines`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace test {

struct LogLine {
  engine::log::Level level;
  std::string subsystem;
  std::string message;
};

// Captures every log line while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::log::SetCapture(
        [this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
          lines.push_back({level, std::string(subsystem), std::string(message)});
        });
  }
  ~LogCapture() { engine::log::SetCapture({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines;
  std::vector<std::string> Messages(engine::log::Level atLeast = engine::log::Level::Info) const {
    std::vector<std::string> found;
    for (const LogLine& line : lines) {
      if (line.level >= atLeast) found.push_back(line.message);
    }
    return found;
  }
};

class AdsWorld {
 public:
  LogCapture log;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  ScriptedSdks sdks;
  engine::World world;
  engine::Ref<AdsManager> ads;

  AdsWorld() {
    world.Provide<engine::prefs::PreferenceStore>(prefs.get());
    sdks.ProvideTo(world);
    ads = engine::Ref<AdsManager>(InstallAdsManager(world));
  }

  // The first frame: the service starts.
  AdsManager& Start() {
    RunFrames(world, 1);
    return *ads;
  }
  int Coins() const { return prefs->GetInt("Earning"); }
};

}  // namespace test
