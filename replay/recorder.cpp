#include "replay/recorder.h"

#include <chrono>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "replay/noting_analytics.h"
#include "scenes/scene_list.h"
#include "state/progress.h"

namespace replay {
namespace {

bool AnalyticsReady() {
  const AdsManager* ads = AdsManager::Instance.Get();
  return ads && ads->dependencyStatus.Available();
}

// The level the save names for the first selected kind, as the level scene reads it; nothing is
// logged here (the scene says what it finds wrong).
void DescribeLevel(const engine::prefs::PreferenceStore& prefs, Summary& summary) {
  const std::optional<state::AnimalKind> kind = state::FirstSelectedKind();
  summary.kind = static_cast<int>(kind.value_or(state::AnimalKind::Dino));
  if (!kind) return;
  const state::AnimalKind chosen = *kind;
  const bool village = prefs.GetInt(state::MapFlagKey(chosen, state::Map::City)) != 1 &&
                       prefs.GetInt(state::MapFlagKey(chosen, state::Map::Village)) == 1;
  const state::Map map = village ? state::Map::Village : state::Map::City;
  summary.map = state::MapNumber(map);
  const int level = prefs.GetInt(state::LevelKey(chosen, map));
  summary.level = level >= 0 && level < state::kLevelsPerMap ? level : -1;
}

Outcome OutcomeBefore(const std::string& nextScene) {
  if (nextScene == scenes::kGamePlayScene) return Outcome::Restarted;
  if (nextScene == "MainMenu") return Outcome::Home;
  if (nextScene == "GameOver") {
    if (state::CrossScene::gameOver == 1) return Outcome::Completed;
    if (state::CrossScene::gameOver == 2) return Outcome::Caught;
  }
  return Outcome::Unfinished;
}

}  // namespace

const engine::SettingKey kSettingsThatPlay[] = {engine::kReducedMotion, engine::kTextScale,
                                                engine::kAttackMode, engine::kColourSafePalette,
                                                engine::kCaptions};

Recorder& InstallRecorder(engine::Runtime& runtime, engine::prefs::PreferenceStore& prefs,
                          RecorderSetup setup) {
  return runtime.GetWorld().AddSystem(std::make_unique<Recorder>(runtime, prefs, std::move(setup)));
}

Recorder::Recorder(engine::Runtime& runtimeIn, engine::prefs::PreferenceStore& prefsIn, RecorderSetup setupIn)
    : runtime(runtimeIn), world(runtimeIn.GetWorld()), prefs(prefsIn), setup(std::move(setupIn)) {
  world.SetSceneBuildListener([this](const std::string& name) { SceneBuilding(name); });
  runtime.Ui().SetClickObserver([this](const engine::Button& button, engine::UiSystem::ClickSource source) {
    NoteInput(source == engine::UiSystem::ClickSource::Pointer ? InputKind::PointerTap
                                                               : InputKind::TapBetweenFrames,
              button.GetObject().IndexedPath());
  });
  runtime.SetPauseObserver([this](engine::Runtime::PauseSource source, bool paused) {
    if (source == engine::Runtime::PauseSource::Window) {
      NoteInput(paused ? InputKind::WindowPaused : InputKind::WindowResumed);
    } else {
      NoteInput(paused ? InputKind::AdCovered : InputKind::AdGone);
    }
  });
  engine::Services& services = world.GetServices();
  if (services.analytics) {
    analytics = std::make_unique<NotingAnalytics>(*services.analytics,
                                                  [this](std::string_view name) { NoteEvent(name); });
    services.analytics = analytics.get();
  }
}

// The world is being torn down (its objects are gone, the systems before this one too): a level
// under way ends without the places, which a replay then does not check at the end.
Recorder::~Recorder() {
  if (recording) End("", false);
}

void Recorder::Finish() {
  if (recording) End("", true);
}

void Recorder::SceneBuilding(const std::string& name) {
  if (recording) End(name, false);
  if (name == scenes::kGamePlayScene) Begin();
}

void Recorder::Begin() {
  current = Replay{};
  Summary& summary = current.summary;
  summary.startedAt =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  summary.windowed = setup.windowed;
  DescribeLevel(prefs, summary);
  for (std::string_view name : engine::Input::AxisNames()) current.axisNames.emplace_back(name);
  for (std::string_view name : engine::Input::ButtonNames()) current.buttonNames.emplace_back(name);
  StartState& start = current.start;
  start.save = prefs.List();
  start.selectionFlags = state::CrossScene::selectionFlags;
  start.gameOver = state::CrossScene::gameOver;
  start.propsScore = state::CrossScene::propsScore;
  start.currentScore = state::CrossScene::currentScore;
  start.clock = world.GetTime();
  start.sdk = setup.sdk;
  start.analyticsReadyFrame = AnalyticsReady() ? 0 : -1;
  start.clockOffsetHours = setup.clockOffsetHours;
  start.qualityLevel = runtime.Quality().GetLevel();
  for (const engine::SettingKey& key : kSettingsThatPlay)
    start.engineSettings.emplace_back(std::string(key.name), runtime.Settings().Get(key, key.min));
  start.windowPaused = runtime.Paused(engine::Runtime::PauseSource::Window);
  start.adCovering = runtime.Paused(engine::Runtime::PauseSource::FullScreenAd);
  start.adServiceLive = static_cast<bool>(AdsManager::Instance);
  start.windowWidth = static_cast<int>(runtime.Ui().WindowSize().x);
  start.windowHeight = static_cast<int>(runtime.Ui().WindowSize().y);
  windowSize = runtime.Ui().WindowSize();
  // A level runs for minutes: a few hours of frames are reserved once, so a frame never waits
  // for the vector to grow.
  current.frames.reserve(60 * 60 * 5);
  levelRealTime = 0;
  nextCheck = 1;
  recording = true;
}

// The scene's objects are gone by the time the next scene is built: the places are then not part
// of the end (every second's check has them), the rest is.
void Recorder::End(const std::string& nextScene, bool withPlaces) {
  recording = false;
  current.summary.outcome = OutcomeBefore(nextScene);
  current.summary.gameSeconds = world.GetTime().gameTime - current.start.clock.gameTime;
  current.end = ReadWorldState(world, prefs);
  if (!withPlaces) current.end.places = 0;
  current.nextScene = nextScene;
  if (setup.sink) setup.sink(std::move(current));
  current = Replay{};
}

// The frame a note belongs to: inside a frame, that frame; between frames, the next one.
void Recorder::NoteInput(InputKind kind, std::string path) {
  if (!recording) return;
  current.inputs.push_back(
      {LevelFrame(world, current.start.clock.frameCount), kind, world.InFrame(), std::move(path)});
}

void Recorder::NoteEvent(std::string_view name) {
  if (!recording) return;
  current.analytics.push_back({LevelFrame(world, current.start.clock.frameCount), std::string(name)});
}

void Recorder::RunStage(Stage stage, engine::World&) {
  if (!recording) return;
  if (stage == Stage::Events) {
    // The last system's events stage: input, the widgets (the on-screen joystick) and the SDKs'
    // deliveries are done, so these are the values the frame's code reads.
    // A resize between frames: the widgets lie elsewhere from this frame on.
    const glm::vec2 size = runtime.Ui().WindowSize();
    if (size != windowSize) {
      windowSize = size;
      NoteInput(InputKind::WindowResized,
                std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
      current.inputs.back().inFrame = false;
    }
    const engine::Input& input = runtime.GetInput();
    FrameInput frame;
    frame.deltaTime = world.GetTime().deltaTime;
    const std::span<const std::string_view> axes = engine::Input::AxisNames();
    for (std::size_t a = 0; a < axes.size() && a < frame.axes.size(); ++a)
      frame.axes[a] = input.GetAxis(axes[a]);
    const std::span<const std::string_view> buttons = engine::Input::ButtonNames();
    for (std::size_t b = 0; b < buttons.size() && b < 16; ++b) {
      const auto bit = static_cast<std::uint16_t>(1u << b);
      if (input.GetButtonDown(buttons[b])) frame.buttonsDown |= bit;
      if (input.GetButton(buttons[b])) frame.buttonsHeld |= bit;
    }
    current.frames.push_back(frame);
    levelRealTime += frame.deltaTime;
    return;
  }
  if (stage != Stage::Render || current.frames.empty()) return;
  const auto frame = static_cast<std::uint32_t>(current.frames.size() - 1);
  if (current.start.analyticsReadyFrame < 0 && AnalyticsReady())
    current.start.analyticsReadyFrame = static_cast<std::int32_t>(frame);
  if (levelRealTime + 1e-9 < nextCheck) return;
  while (nextCheck <= levelRealTime + 1e-9) nextCheck += 1;
  current.checks.push_back({frame, ReadWorldState(world, prefs)});
}

}  // namespace replay
