/*
 * Builds the world with its services and systems, then turns pause reports, kept settings and ad
 * covers into calls on them. Window and ad pauses meet in SetPaused, which passes on only changes
 * of their combined state. OpenSettings uses the input system the constructor added.
 */
#include "engine/runtime/runtime.h"

namespace engine {

Runtime::Runtime(std::unique_ptr<AudioOutput> audioOutput) : world(std::make_unique<World>()) {
  Services& services = world->GetServices();
  services.application = &application;
  services.quality = &quality;
  services.settings = &engineSettings;
  services.clock = &clock;
  // Added in the order their stages need: input before the widgets read pointers and axes.
  input = &world->AddSystem(std::make_unique<Input>());
  ui = &world->AddSystem(std::make_unique<UiSystem>());
  physics = &world->AddSystem(std::make_unique<PhysicsWorld>());
  animation = &world->AddSystem(std::make_unique<AnimationSystem>());
  audio = &world->AddSystem(std::make_unique<AudioSystem>(std::move(audioOutput)));
}

void Runtime::SetPaused(PauseSource source, bool paused) {
  // Runs even for a report that changes nothing below.
  if (pauseObserver) pauseObserver(source, paused);
  (source == PauseSource::Window ? windowPaused : adPaused) = paused;
  const bool whole = windowPaused || adPaused;
  // If an ad opens while the window is paused, the whole stays true and nothing is sent; closing
  // the ad sends nothing either, and the window's return resumes.
  if (whole == application.Paused()) return;
  audio->SetPaused(whole);
  application.NotifyPause(*world, whole);
}

void Runtime::OpenSettings(const std::filesystem::path& file, std::optional<int> qualityThisRun) {
  engineSettings.Open(file);
  input->SetBindings(LoadBindings(engineSettings));
  // A negative value, such as the -1 default, leaves the current level alone.
  if (const int kept = engineSettings.Get(kQualityLevel, -1); kept >= 0) quality.SetLevel(kept);
  if (qualityThisRun) quality.SetLevel(*qualityThisRun);
  // Added last, so neither the level read back nor the run's own is written again.
  keepsQuality = quality.AddListener([this](int level, bool) { engineSettings.Set(kQualityLevel, level); });
}

const sdk::LocalSdks& Runtime::InstallLocalSdks(const sdk::LocalSdkSettings& settings,
                                                const std::filesystem::path& eventFile,
                                                sdk::AnalyticsSdk* analyticsInstead) {
  localSdks = sdk::InstallLocalSdks(
      *world, settings, eventFile,
      [this](bool covered) {
        // The flag is read at each report, so IgnoreAdCoverReports also takes effect after
        // installation.
        if (!ignoreAdCovers) SetPaused(PauseSource::FullScreenAd, covered);
      },
      analyticsInstead);
  return localSdks;
}

}  // namespace engine
