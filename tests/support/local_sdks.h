// A runtime with the local ad network, analytics and consent services installed, their event
// file in a fresh temporary folder that goes with the fixture.
//
//   engine::sdk::LocalSdkSettings settings;
//   settings.ads.loadLatency = 0;
//   test::LocalSdkRuntime sdk(settings);
//   sdk.runtime.GetWorld().GetServices().ads;   // what the game finds
//   sdk.Frames(30);
#pragma once

#include <filesystem>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/sdk/local_sdks.h"
#include "tests/support/temporary_folder.h"

namespace test {

inline constexpr float kSdkStep = 1.0f / 60.0f;

struct LocalSdkRuntime {
  explicit LocalSdkRuntime(const engine::sdk::LocalSdkSettings& settings = {}) {
    sdks = runtime.InstallLocalSdks(settings, EventFile());
  }
  std::filesystem::path EventFile() const { return folder.Path() / "analytics.jsonl"; }
  void Frames(int count, float step = kSdkStep) {
    for (int i = 0; i < count; ++i) runtime.GetWorld().Frame(step);
  }
  engine::sdk::LocalAds& Ads() { return *sdks.ads; }
  engine::sdk::LocalAnalytics& Analytics() { return *sdks.analytics; }
  engine::sdk::LocalConsent& Consent() { return *sdks.consent; }

  TemporaryFolder folder;  // first: outlives the runtime, whose analytics writes into it
  engine::Runtime runtime;
  engine::sdk::LocalSdks sdks;
};

}  // namespace test
