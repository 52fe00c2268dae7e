// replay/player: plays a Replay again in a fresh runtime and checks it stays the level it was.
//
// Contract
// - Prepare builds the level in a runtime that has no scene and no SDKs yet: a memory store
//   seeded with the replay's save (the player's own save is never opened), the local ad network
//   and consent service with the recorded settings and seed (the network fills nothing: a panel
//   stands for each recorded full-screen ad, pausing the game and taking the taps as the ad did),
//   an analytics service that keeps its events in memory (no event file is written), the values
//   that cross scenes, the world's clock, the clock offset and the quality, then "GamePlay".
// - Step plays one recorded frame: the taps and window pauses that came before it, the axis
//   values and button presses as overrides of the input (what the game read then, whatever the
//   devices do now), then the frame at its recorded frame time.
// - It stops at the first difference: a check's state, an analytics event, a tap that reaches no
//   button, the level ending on another frame or into another scene. Result() then says the frame
//   and what differed (code 1). Played to the end with no difference: code 0.
// - Refusal() is non-empty when this game cannot play the replay at all (an axis or button name it
//   does not have): code 2, nothing is built.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/sdk/scriptable_analytics.h"
#include "replay/replay.h"
#include "scenes/scene_list.h"
#include "state/services.h"

namespace replay {

struct PlayResult {
  int code = 0;  // 0 played as recorded, 1 diverged, 2 cannot be played
  std::string message;
};

class Playback {
 public:
  // `replay` must outlive the playback.
  explicit Playback(const Replay& replay);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  std::string Refusal() const;
  // `runtime` must be torn down before the playback (its world reports to it to the end).
  // `beforeLevel` runs once the SDKs and scenes are in and before the level is built: where the
  // window adds the systems that draw it.
  void Prepare(engine::Runtime& runtime, const scenes::SceneSettings& settings = {},
               const std::function<void()>& beforeLevel = {});
  // The frame time of the next frame (0 when over).
  float NextFrameTime() const { return next < replay.frames.size() ? replay.frames[next].deltaTime : 0.0f; }
  // Plays the next frame; false once the replay is over (played out or diverged).
  bool Step();
  std::size_t FramesPlayed() const { return next; }
  std::size_t FrameCount() const { return replay.frames.size(); }
  const PlayResult& Result() const { return result; }

 private:
  class InFrameInputs;
  void ApplyInputsBefore(std::uint32_t frame);
  void ApplyEvent(const InputEvent& input);
  bool CompareEvents();
  void CheckAfter(std::uint32_t frame);
  void Finish();
  void Diverge(std::uint32_t frame, const std::string& what);

  const Replay& replay;
  engine::Runtime* runtime = nullptr;
  std::unique_ptr<engine::prefs::PreferenceStore> store;
  std::unique_ptr<engine::GameServices> game;  // the store as the game's services carry it
  engine::sdk::ScriptableAnalyticsSdk analytics;
  std::unique_ptr<engine::sdk::AnalyticsSdk> noting;
  std::vector<AnalyticsEvent> events;  // raised in this playback
  std::size_t next = 0;
  std::size_t nextInput = 0;
  std::vector<const InputEvent*> inFrame;  // this frame's, for its events stage
  engine::Ref<engine::Object> cover;       // stands for a full-screen ad
  std::size_t nextCheck = 0;
  std::uint64_t startFrameCount = 0;
  bool sceneBuilt = false;  // the level ended in the frame just played
  std::string builtScene;
  WorldState builtState;
  bool over = false;
  PlayResult result;
};

// Plays it headless, as fast as it can.
PlayResult PlayHeadless(const Replay& replay);

}  // namespace replay
