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
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace test {

class AdsWorld {
 public:
  LogCapture log;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  ScriptedSdks sdks;
  engine::World world;
  engine::Ref<AdsManager> ads;

  AdsWorld() {
    world.GetServices().game = &game;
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
