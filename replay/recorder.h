// replay/recorder: records every level played in a world into a Replay.
//
// Contract
// - Install once, after the runtime's systems and the local SDKs and before the first scene: it
//   adds itself as the world's last system, listens for scene builds, clicks and window pauses,
//   and stands in front of the analytics service to see the events that reach it.
// - A level is recorded from the build of the "GamePlay" scene to the build of the next scene (a
//   restart starts the next recording at once) or to Finish. Each finished level goes to the sink,
//   outside the frame's work: the frames only append to memory (about 16 bytes a frame), and the
//   world's state is read once a second of real time, at the end of the frame.
// - Other scenes are not recorded.
// - Lifetime: owned by the world; the store and the runtime must outlive it. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/runtime.h"
#include "replay/replay.h"

namespace replay {

struct RecorderSetup {
  engine::sdk::LocalSdkSettings sdk;  // the settings the run's local SDKs were made with
  int clockOffsetHours = 0;
  bool windowed = false;
  // Told each finished level; it may write a file (the frames are done with it by then).
  std::function<void(Replay&&)> sink;
};

class Recorder;

// The engine settings a recording keeps (replay.h: StartState::engineSettings).
extern const engine::SettingKey kSettingsThatPlay[5];

// Installs a recorder in `runtime`'s world over `prefs`; the world owns it.
Recorder& InstallRecorder(engine::Runtime& runtime, engine::prefs::PreferenceStore& prefs,
                          RecorderSetup setup);

class Recorder final : public engine::System {
 public:
  Recorder(engine::Runtime& runtime, engine::prefs::PreferenceStore& prefs, RecorderSetup setup);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The run ends: a level under way is handed to the sink as unfinished. Call it before the world
  // is torn down; on destruction the level goes without its final places.
  void Finish();
  bool Recording() const { return recording; }

  void RunStage(Stage stage, engine::World& world) override;

 private:
  void SceneBuilding(const std::string& name);
  void Begin();
  void End(const std::string& nextScene, bool withPlaces);
  void NoteInput(InputKind kind, std::string path = {});
  void NoteEvent(std::string_view name);

  engine::Runtime& runtime;
  engine::World& world;
  engine::prefs::PreferenceStore& prefs;
  RecorderSetup setup;
  std::unique_ptr<engine::sdk::AnalyticsSdk> analytics;
  bool recording = false;
  Replay current;
  double levelRealTime = 0;
  double nextCheck = 1;
  glm::vec2 windowSize{0};  // the widgets' window size last noted
};

}  // namespace replay
