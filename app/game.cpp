#include "app/game.h"

#include <iostream>
#include <utility>

#include "app/driven_run.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/platform/assets.h"
#include "replay/library.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "state/run.h"
#include "state/services.h"
#include "state/store.h"

namespace app {
namespace {

// The game's sound files: beside an installed binary (<prefix>/bin -> <prefix>/share/stomptown),
// else the source tree's assets folder (a binary run from its build), so either finds them from
// any working folder. Looked up headless too, so the log says which install a run used.
std::optional<std::filesystem::path> SoundFolder() {
  const auto candidates = engine::AssetFolderCandidates(
      engine::ExecutablePath(), STOMPTOWN_INSTALLED_DATA_DIR, STOMPTOWN_SOURCE_ASSETS_DIR);
  const std::optional<std::filesystem::path> assets = engine::FindAssetFolder(candidates);
  std::error_code error;
  if (assets && std::filesystem::is_directory(*assets / "sounds", error)) {
    engine::log::Info("APP", "sounds from ", (*assets / "sounds").string());
    return *assets / "sounds";
  }
  std::string looked;
  for (const std::filesystem::path& folder : candidates)
    looked += (looked.empty() ? "" : ", ") + (folder / "sounds").string();
  engine::log::Warning("APP", "no sound folder (looked in ", looked, "); the game is silent");
  return std::nullopt;
}

int RunHeadlessGame(const Options& options, const std::filesystem::path& dataFolder,
                    engine::prefs::PreferenceStore& prefs) {
  // The whole script is checked before the game is built, so a wrong file changes nothing.
  DrivenRun driven(options);
  if (driven.Refused()) return 2;
  engine::GameServices game{prefs};
  replay::BackgroundSaver saver(replay::ReplayFolder(dataFolder));  // outlives the recorder
  engine::Runtime runtime;
  replay::Recorder& recorder = PrepareWorld(runtime, options, game, dataFolder, saver);
  if (!LoadStartScene(runtime.GetWorld(), options)) return 2;
  if (driven.Drives()) {
    const int code =
        driven.Run(runtime, dataFolder, [&world = runtime.GetWorld()] { world.Frame(1.0f / 60.0f); });
    recorder.Finish();
    return code;
  }
  engine::HeadlessOptions loop;
  loop.frames = options.frames;
  const auto frames = engine::RunHeadless(runtime.GetWorld(), runtime.GetApplication(), loop);
  recorder.Finish();
  engine::log::Info("APP", "ran ", frames, " frames; data folder ", dataFolder.string());
  return 0;
}

// A level started from the command line: the kind, map and level as the menus would write them.
// The engine settings given on the command line are kept, as if chosen in the settings panel.
void StoreSettingsGiven(engine::EngineSettings& settings, const Options& options) {
  const std::pair<const std::optional<bool>*, engine::SettingKey> switches[] = {
      {&options.reducedMotion, engine::kReducedMotion},
      {&options.colourSafe, engine::kColourSafePalette},
      {&options.captions, engine::kCaptions}};
  for (const auto& [given, key] : switches)
    if (*given) settings.Set(key, **given ? 1 : 0);
  if (options.textScale) settings.Set(engine::kTextScale, *options.textScale);
}

void ChooseLevel(engine::World& world, const Options& options) {
  auto* prefs = state::StoreOf(world);
  if (!prefs) return;
  const state::AnimalKind kind = scenes::ParseKind(options.kind).value_or(state::AnimalKind::Dino);
  const state::Map map = options.map.value_or("city") == "village" ? state::Map::Village : state::Map::City;
  scenes::SelectLevel(*prefs, kind, map, options.level.value_or(1) - 1);
}

}  // namespace

std::filesystem::path AnalyticsFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "analytics.jsonl";
}

replay::Recorder& PrepareWorld(engine::Runtime& runtime, const Options& options, engine::GameServices& game,
                               const std::filesystem::path& dataFolder, replay::BackgroundSaver& saver) {
  // The run begins with its world: one place gives every value the run keeps its start.
  state::BeginRun();
  engine::World& world = runtime.GetWorld();
  world.GetServices().game = &game;
  state::CommitEachActionTogether(world, game.prefs);
  engine::sdk::LocalSdkSettings sdk = options.sdk;
  // A script runs in the window as it runs headless, so nobody need close its ads.
  const bool playerAnswers = !options.headless && !options.script;
  sdk.ads.closesByItself = !playerAnswers;
  sdk.consent.interactive = playerAnswers;
  // A script counts game time: the analytics check completes before the first command, so the
  // same script records the same events on a fast or a slow machine.
  if (options.script || options.autoplay) sdk.analytics.checkOnCaller = true;
  runtime.InstallLocalSdks(sdk, AnalyticsFile(dataFolder));
  // After the SDKs, so it is the last system of the events stage and stands before the analytics.
  replay::Recorder& recorder =
      replay::InstallRecorder(runtime, game.prefs,
                              {sdk, options.clockOffsetHours, !options.headless,
                               [&saver](replay::Replay&& level) { saver.Save(std::move(level)); }});
  // The engine starts at the quality last chosen in the settings panel; --quality is this run's.
  runtime.OpenSettings(dataFolder / "settings.txt", options.quality);
  StoreSettingsGiven(runtime.Settings(), options);
  runtime.DeviceClock().SetShift(std::chrono::hours(options.clockOffsetHours));
  game.debugSwitches.calendarDebug = options.calendarDebug;
  scenes::SceneSettings settings;
  settings.sandboxKind = scenes::ParseKind(options.kind).value_or(state::AnimalKind::Dino);
  std::optional<std::filesystem::path> sounds = SoundFolder();
  if (!options.headless) settings.soundFolder = std::move(sounds);
  scenes::RegisterScenes(world, settings);
  return recorder;
}

bool LoadStartScene(engine::World& world, const Options& options) {
  const std::string name = options.scene.empty() ? std::string(scenes::FirstScene()) : options.scene;
  if (name == scenes::kGamePlayScene) ChooseLevel(world, options);
  world.LoadSceneNow(name);
  if (world.ActiveSceneName() == name) return true;
  std::string known;
  for (std::string_view scene : scenes::SceneNames())
    known += (known.empty() ? "" : ", ") + std::string(scene);
  engine::log::Error("APP", "there is no scene '", name, "'; known: ", known);
  return false;
}

int RunGame(const Options& options, const std::filesystem::path& dataFolder,
            engine::prefs::PreferenceStore& prefs, const std::vector<PlayerNotice>& notices) {
  return options.headless ? RunHeadlessGame(options, dataFolder, prefs)
                          : RunWindowed(options, dataFolder, prefs, notices);
}

}  // namespace app
