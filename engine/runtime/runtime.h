// engine/runtime: one world with every engine system and service installed, in frame order.
//
// The same assembly serves the game binary (headless or windowed) and the tests, so a test runs
// the exact systems the game runs. Systems are added before any scene is built, as the components
// that register with them on enable require. The runtime fills every engine slot of the world's
// services (engine/core/services.h) but the SDKs' (InstallLocalSdks) and leaves the game's slot to
// the caller: runtime.GetWorld().GetServices().game = &gameServices.
//
// Lifetime: the world is destroyed first (its objects may still call the services while they
// go), then the services.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/clock/clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/quality/quality.h"
#include "engine/sdk/local_sdks.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"

namespace engine {

class Runtime {
 public:
  // `audioOutput`: where sound goes; nullptr means nowhere (NullOutput).
  explicit Runtime(std::unique_ptr<AudioOutput> audioOutput = nullptr);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // What can send the application to the background: the window (focus, minimised) and a
  // full-screen ad covering the game. It is paused while any of them is.
  enum class PauseSource { Window, FullScreenAd };
  // Behaviours hear each change of the whole (OnApplicationPause), and sound holds meanwhile.
  void SetPaused(PauseSource source, bool paused);
  bool Paused(PauseSource source) const { return source == PauseSource::Window ? windowPaused : adPaused; }
  // The window went to the background (true) or came back.
  void NotifyPause(bool paused) { SetPaused(PauseSource::Window, paused); }
  // One observer (a recorder) hears each report of either source before it takes effect.
  void SetPauseObserver(std::function<void(PauseSource source, bool paused)> observer) {
    pauseObserver = std::move(observer);
  }
  // A replay: the ad network's own reports of covering the game are ignored, so that the recorded
  // ones, given through SetPaused, are the only ones (the network of a replay starts afresh and
  // need not cover the game when the recorded one did).
  void IgnoreAdCoverReports(bool ignore) { ignoreAdCovers = ignore; }

  // Adds the local ad network, analytics and consent services (engine/sdk/local_sdks.h); a
  // full-screen ad pauses the application through PauseSource::FullScreenAd. Before the first scene.
  // `analyticsInstead`, when given, is the analytics service in place of the local one (which
  // then is not made and writes no file): a replay keeps its events in memory.
  const sdk::LocalSdks& InstallLocalSdks(const sdk::LocalSdkSettings& settings,
                                         const std::filesystem::path& eventFile,
                                         sdk::AnalyticsSdk* analyticsInstead = nullptr);
  const sdk::LocalSdks& LocalSdks() const { return localSdks; }

  World& GetWorld() { return *world; }
  Application& GetApplication() { return application; }
  QualitySettings& Quality() { return quality; }
  EngineSettings& Settings() { return engineSettings; }
  // Opens the engine's settings file (EngineSettings::Open), takes the input bindings kept there
  // (LoadBindings) and starts the quality level where it was last applied (kQualityLevel; absent: the level
  // the quality list starts at); from then on each level applied is kept there. `qualityThisRun` (the command
  // line's) applies for this run only and is not kept. Once a run, before the first scene.
  void OpenSettings(const std::filesystem::path& file, std::optional<int> qualityThisRun = std::nullopt);
  SystemClock& DeviceClock() { return clock; }
  Input& GetInput() { return *input; }
  UiSystem& Ui() { return *ui; }
  PhysicsWorld& Physics() { return *physics; }
  AnimationSystem& Animation() { return *animation; }
  AudioSystem& Audio() { return *audio; }

 private:
  Application application;
  QualitySettings quality;
  EngineSettings engineSettings;
  Subscription keepsQuality;  // writes each level applied into engineSettings
  SystemClock clock;
  std::unique_ptr<World> world;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  PhysicsWorld* physics = nullptr;
  AnimationSystem* animation = nullptr;
  AudioSystem* audio = nullptr;
  sdk::LocalSdks localSdks;
  bool windowPaused = false;
  bool adPaused = false;
  std::function<void(PauseSource, bool)> pauseObserver;
  bool ignoreAdCovers = false;
};

}  // namespace engine
