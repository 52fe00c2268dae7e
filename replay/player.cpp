#include "replay/player.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "replay/noting_analytics.h"
#include "replay/recorder.h"
#include "state/progress.h"
#include "state/run.h"
#include "state/services.h"

namespace replay {
namespace {

bool Known(std::span<const std::string_view> names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string EventText(const std::vector<AnalyticsEvent>& events, std::size_t index) {
  if (index >= events.size()) return "none";
  return "'" + events[index].name + "' at frame " + std::to_string(events[index].frame);
}

// The ad network of a replay fills nothing, so it never shows an ad of its own: the recorded
// covers stand for the ads. A level that came from the menus had its consent asked there.
engine::sdk::LocalSdkSettings ReplaySdkSettings(const StartState& start) {
  engine::sdk::LocalSdkSettings sdk = start.sdk;
  sdk.ads.fillRate.fill(0);
  if (start.adServiceLive) {
    sdk.consent.status = engine::sdk::ConsentStatus::NotRequired;
    sdk.consent.formAvailable = false;
  }
  return sdk;
}

// What stands for a full-screen ad while the recording says one covered the game: over every
// canvas, taking every tap, as the ad did.
engine::Object& BuildAdCover(engine::World& world) {
  engine::Object& root = world.CreateObject("ReplayAdCover");
  world.KeepAcrossScenes(root);
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortOrder = 1 << 20;
  root.AddComponent<engine::UiRect>(engine::UiRect::Stretch());
  engine::Panel& panel = root.AddComponent<engine::Panel>();
  panel.color = {0.05f, 0.05f, 0.08f, 0.92f};
  engine::Object& text = world.CreateObject("Caption", &root);
  text.AddComponent<engine::UiRect>(engine::UiRect::Stretch());
  engine::TextLabel& label = text.AddComponent<engine::TextLabel>();
  label.text = "A full-screen ad covered the game here";
  label.fontSize = 48;
  return root;
}

// The ad's own widgets (its close button) are the network's, not the game's: the recorded cover
// ends when the ad did.
bool OnTheAdOverlay(const std::string& path) { return path.starts_with("SdkAdOverlay/"); }

}  // namespace

Playback::Playback(const Replay& replayIn) : replay(replayIn) {}

Playback::~Playback() = default;

std::string Playback::Refusal() const {
  for (const std::string& name : replay.axisNames) {
    if (!Known(engine::Input::AxisNames(), name))
      return "it steers an axis this game does not have ('" + name + "')";
  }
  for (const std::string& name : replay.buttonNames) {
    if (!Known(engine::Input::ButtonNames(), name))
      return "it presses a button this game does not have ('" + name + "')";
  }
  return "";
}

void Playback::Prepare(engine::Runtime& runtimeIn, const scenes::SceneSettings& settings,
                       const std::function<void()>& beforeLevel) {
  runtime = &runtimeIn;
  // A run of its own: what an earlier run of this process left (listeners, warnings) goes first.
  state::BeginRun();
  engine::World& world = runtime->GetWorld();
  const StartState& start = replay.start;
  store = engine::prefs::MakeMemoryStore();
  for (const engine::prefs::Entry& entry : start.save) {
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
      store->SetInt(entry.key, *number);
    } else {
      store->SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
  game.reset(new engine::GameServices{*store});
  world.GetServices().game = game.get();
  // The service was ready before the level: ready at once. Later: when its frame comes. Never: a
  // check that stays pending, as it did.
  if (start.analyticsReadyFrame == 0) analytics.completeAtOnce = start.sdk.analytics.status;
  analytics.logEventThrows = start.sdk.analytics.logEventThrows;
  noting = std::make_unique<NotingAnalytics>(analytics, [this](std::string_view name) {
    events.push_back({LevelFrame(runtime->GetWorld(), startFrameCount), std::string(name)});
  });
  runtime->InstallLocalSdks(ReplaySdkSettings(start), {}, noting.get());
  runtime->IgnoreAdCoverReports(true);
  runtime->Ui().SetWindowSize(start.windowWidth, start.windowHeight);
  cover = engine::Ref<engine::Object>(BuildAdCover(world));
  cover->SetActive(start.adCovering);
  world.AddSystem(std::make_unique<InFrameInputs>(*this));
  runtime->SetPaused(engine::Runtime::PauseSource::Window, start.windowPaused);
  runtime->SetPaused(engine::Runtime::PauseSource::FullScreenAd, start.adCovering);
  runtime->Quality().SetLevel(start.qualityLevel);
  // Not opened: set for this run, written nowhere. A name this game does not know is left out.
  for (const auto& [name, value] : start.engineSettings) {
    for (const engine::SettingKey& key : kSettingsThatPlay) {
      if (key.name == name) runtime->Settings().Set(key, value);
    }
  }
  runtime->DeviceClock().SetShift(std::chrono::hours(start.clockOffsetHours));
  scenes::RegisterScenes(world, settings);
  state::CrossScene::selectionFlags = start.selectionFlags;
  state::CrossScene::gameOver = start.gameOver;
  state::CrossScene::propsScore = start.propsScore;
  state::CrossScene::currentScore = start.currentScore;
  if (beforeLevel) beforeLevel();
  world.ResumeClock(start.clock);
  startFrameCount = start.clock.frameCount;
  world.LoadSceneNow(scenes::kGamePlayScene);
  world.SetSceneBuildListener([this](const std::string& name) {
    sceneBuilt = true;
    builtScene = name;
    builtState = ReadWorldState(runtime->GetWorld(), *store);
  });
}

// The frame's events: what came between frames now, pointer taps into the widgets' queue, and the
// rest for the events stage (InFrameInputs), where the ad network reported them.
void Playback::ApplyInputsBefore(std::uint32_t frame) {
  engine::World& world = runtime->GetWorld();
  for (; nextInput < replay.inputs.size() && replay.inputs[nextInput].frame == frame; ++nextInput) {
    const InputEvent& input = replay.inputs[nextInput];
    if (OnTheAdOverlay(input.path)) continue;
    if (input.kind == InputKind::PointerTap) {
      runtime->Ui().QueueClick(input.path);
    } else if (input.inFrame) {
      inFrame.push_back(&input);
    } else if (input.kind == InputKind::TapBetweenFrames) {
      if (!engine::UiSystem::ClickIndexed(world, input.path))
        return Diverge(frame, "the tap on '" + input.path + "' found no button to press");
    } else {
      ApplyEvent(input);
    }
  }
}

void Playback::ApplyEvent(const InputEvent& input) {
  using Source = engine::Runtime::PauseSource;
  switch (input.kind) {
    case InputKind::WindowPaused:
    case InputKind::WindowResumed:
      runtime->SetPaused(Source::Window, input.kind == InputKind::WindowPaused);
      break;
    case InputKind::WindowResized: {
      int width = 0, height = 0;
      if (std::sscanf(input.path.c_str(), "%dx%d", &width, &height) == 2)
        runtime->Ui().SetWindowSize(width, height);
      break;
    }
    case InputKind::AdCovered:
    case InputKind::AdGone:
      if (engine::Object* shown = cover.Get()) shown->SetActive(input.kind == InputKind::AdCovered);
      runtime->SetPaused(Source::FullScreenAd, input.kind == InputKind::AdCovered);
      break;
    default:
      break;
  }
}

// Runs the frame's in-frame events where the ad network's stage would have reported them: added
// right after the local SDKs, so the only stage between is the consent service's.
class Playback::InFrameInputs final : public engine::System {
 public:
  explicit InFrameInputs(Playback& playbackIn) : playback(playbackIn) {}
  void RunStage(Stage stage, engine::World&) override {
    if (stage != Stage::Events) return;
    for (const InputEvent* input : playback.inFrame) playback.ApplyEvent(*input);
    playback.inFrame.clear();
  }

 private:
  Playback& playback;
};

bool Playback::Step() {
  if (over) return false;
  if (next >= replay.frames.size()) {
    Finish();
    return false;
  }
  const auto frame = static_cast<std::uint32_t>(next);
  const FrameInput& recorded = replay.frames[next];
  ApplyInputsBefore(frame);
  if (over) return false;
  if (replay.start.analyticsReadyFrame > 0 &&
      frame == static_cast<std::uint32_t>(replay.start.analyticsReadyFrame) &&
      !analytics.CompleteCheck(replay.start.sdk.analytics.status))
    analytics.completeAtOnce = replay.start.sdk.analytics.status;
  engine::Input& input = runtime->GetInput();
  for (std::size_t a = 0; a < replay.axisNames.size(); ++a)
    input.SetAxisOverride(replay.axisNames[a], recorded.axes[a]);
  for (std::size_t b = 0; b < replay.buttonNames.size(); ++b) {
    if (recorded.buttonsDown & (1u << b)) input.PressButton(replay.buttonNames[b]);
    // Held through the on-screen slot: no device of this run holds anything.
    input.SetScreenButton(replay.buttonNames[b], (recorded.buttonsHeld >> b) & 1u);
  }
  runtime->GetWorld().Frame(recorded.deltaTime);
  ++next;
  if (!CompareEvents()) return false;
  const bool last = next == replay.frames.size();
  if (sceneBuilt && !(last && builtScene == replay.nextScene)) {
    Diverge(frame, "the level ended here, into '" + builtScene + "'; it went on to frame " +
                       std::to_string(replay.frames.size() - 1) +
                       (replay.nextScene.empty() ? " and the run's end" : " and '" + replay.nextScene + "'"));
    return false;
  }
  CheckAfter(frame);
  if (over) return false;
  if (last) {
    Finish();
    return false;
  }
  return true;
}

// Each event raised so far must be the recording's at the same place, and none the recording
// raised by the frame just played may be missing.
bool Playback::CompareEvents() {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const bool same = i < replay.analytics.size() && events[i].name == replay.analytics[i].name &&
                      events[i].frame == replay.analytics[i].frame;
    if (same) continue;
    Diverge(events[i].frame, "the analytics event " + EventText(events, i) +
                                 " was raised; the recording has " + EventText(replay.analytics, i) +
                                 " in its place");
    return false;
  }
  const auto played = static_cast<std::uint32_t>(next - 1);
  if (events.size() < replay.analytics.size() && replay.analytics[events.size()].frame <= played) {
    Diverge(played, "the recording raised the analytics event " + EventText(replay.analytics, events.size()) +
                        "; this frame did not");
    return false;
  }
  return true;
}

void Playback::CheckAfter(std::uint32_t frame) {
  if (sceneBuilt) return;  // the level's objects are gone; the end compares the rest
  for (; nextCheck < replay.checks.size() && replay.checks[nextCheck].frame == frame; ++nextCheck) {
    const WorldState now = ReadWorldState(runtime->GetWorld(), *store);
    if (const std::string what = DescribeDifference(replay.checks[nextCheck].state, now); !what.empty())
      return Diverge(frame, what);
  }
}

void Playback::Finish() {
  over = true;
  const auto last = static_cast<std::uint32_t>(replay.frames.empty() ? 0 : replay.frames.size() - 1);
  if (!replay.nextScene.empty() && !sceneBuilt)
    return Diverge(last,
                   "the recording's level ended here, into '" + replay.nextScene + "'; this one goes on");
  WorldState now = sceneBuilt ? builtState : ReadWorldState(runtime->GetWorld(), *store);
  if (replay.end.places == 0) now.places = 0;
  if (const std::string what = DescribeDifference(replay.end, now); !what.empty())
    return Diverge(last, "at the end, " + what);
  if (events.size() != replay.analytics.size())
    return Diverge(last, "at the end, " + std::to_string(events.size()) +
                             " analytics events were raised; the recording has " +
                             std::to_string(replay.analytics.size()));
  std::ostringstream text;
  text << "played " << replay.frames.size() << " frames as recorded: " << OutcomeName(replay.summary.outcome)
       << ", props " << now.propsScore << ", prey " << now.currentScore << ", coins " << now.coins << ", "
       << events.size() << " analytics events, " << replay.checks.size() << " checks";
  result = {0, text.str()};
}

void Playback::Diverge(std::uint32_t frame, const std::string& what) {
  over = true;
  result = {1, "the replay differs at frame " + std::to_string(frame) + ": " + what};
}

PlayResult PlayHeadless(const Replay& replay) {
  Playback playback(replay);
  if (std::string why = playback.Refusal(); !why.empty()) return {2, "the replay cannot be played: " + why};
  // Torn down before the playback it reports to.
  auto runtime = std::make_unique<engine::Runtime>();
  playback.Prepare(*runtime);
  while (playback.Step()) {
  }
  PlayResult result = playback.Result();
  runtime.reset();
  return result;
}

}  // namespace replay
