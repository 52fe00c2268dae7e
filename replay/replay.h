// replay: a level as it was played, kept so it can be played again exactly.
//
// Contract
// - A Replay holds what the level started from (the save, the values that cross scenes, the
//   world's clock, the local SDKs' settings with the ad network's seed, the clock offset, the
//   engine settings that reach play) and, per frame, the frame time and the inputs after the
//   bindings: the named axes' values and the buttons pressed, plus taps on buttons by their object
//   path and the window's pauses, each at the frame it came before or in. A replay therefore does
//   not depend on key or pad bindings.
// - Every second of the level's real time it holds the world's state (WorldState): played again
//   with the same inputs, the same frame shows the same state, or the replay has diverged.
// - It ends with the level's outcome, the analytics events the level raised (names, in order, at
//   their frames) and the state at the end.
// - Levels are recorded from the moment the level scene is built to the moment the next scene is
//   built (or the run ends). The ad network is outside the game: what its ads did to the level
//   (covering it, so it stood still and took no tap) is recorded, not the ads themselves, so a
//   replay does not depend on which ads the menus before it had loaded.
// - Encode/Decode (format.cpp) are the file format: a versioned header, a checksum and a
//   zlib-compressed body. Decode refuses a damaged, truncated or newer file with the reason.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/local_settings.h"
#include "replay/world_hash.h"

namespace replay {

// The format written; files of a higher version are refused, lower ones are read as they were.
inline constexpr std::uint16_t kFormatVersion = 1;

// How the level ended, by the scene that followed it.
enum class Outcome : std::uint8_t { Unfinished, Completed, Caught, Home, Restarted };
inline constexpr std::size_t kOutcomeCount = 5;
std::string_view OutcomeName(Outcome outcome);  // "unfinished", "completed", ...

// The inputs of one frame, as the game read them in that frame.
struct FrameInput {
  float deltaTime = 0;
  std::array<float, 4> axes{};    // by Replay::axisNames
  std::uint16_t buttonsDown = 0;  // bit i: Replay::buttonNames[i] pressed in this frame
  std::uint16_t buttonsHeld = 0;  // bit i: held in this frame
};

// Something between or in frames that is not an axis or a button. A full-screen ad covering the
// game is kept as the ad network said it, in or between frames: it pauses the application, and a
// level stands still beneath it.
enum class InputKind : std::uint8_t {
  PointerTap,
  TapBetweenFrames,
  WindowPaused,
  WindowResumed,
  AdCovered,
  AdGone,
  WindowResized,  // path: "<width>x<height>", the widgets' new window size
};
inline constexpr std::size_t kInputKindCount = 7;
struct InputEvent {
  std::uint32_t frame = 0;  // the frame it came in, or the one it came before
  InputKind kind = InputKind::PointerTap;
  bool inFrame = false;  // in the frame (pointer taps: its widgets' events stage; ads: the network's)
  std::string path;      // taps: the clicked button's object path (Object::IndexedPath); resizes: WxH
};

struct Check {
  std::uint32_t frame = 0;  // the state after this frame
  WorldState state;
};

struct AnalyticsEvent {
  std::uint32_t frame = 0;
  std::string name;
};

struct StartState {
  std::vector<engine::prefs::Entry> save;
  std::array<int, 4> selectionFlags{};
  int gameOver = 0;
  int propsScore = 0;
  int currentScore = 0;
  engine::Time clock;
  engine::sdk::LocalSdkSettings sdk;
  // The frame from which the analytics service was ready (0: before the first), -1: never.
  std::int32_t analyticsReadyFrame = 0;
  std::int32_t clockOffsetHours = 0;
  std::int32_t qualityLevel = 1;
  // The engine settings that change how the level plays or looks (text size moves the widgets, so
  // what a tap reaches; the attack mode), by name, with their values.
  std::vector<std::pair<std::string, int>> engineSettings;
  bool windowPaused = false;   // the application was in the background as the level began
  bool adCovering = false;     // a full-screen ad covered the game as the level began
  bool adServiceLive = false;  // the ad service had started before the level (it came from the menus)
  // The widgets' window size as the level began: where the widgets lie decides what a tap or a key
  // standing for a button reaches.
  int windowWidth = 1920;
  int windowHeight = 1080;
};

struct Summary {
  std::int64_t startedAt = 0;  // seconds since 1970 (UTC)
  bool windowed = false;
  int kind = 0;   // state::AnimalKind
  int map = 1;    // state::Map
  int level = 0;  // 0-based; -1 when the save names none
  Outcome outcome = Outcome::Unfinished;
  double gameSeconds = 0;  // game time from the start to the end
};

struct Replay {
  Summary summary;
  std::vector<std::string> axisNames;
  std::vector<std::string> buttonNames;
  StartState start;
  std::vector<FrameInput> frames;
  std::vector<InputEvent> inputs;  // by frame
  std::vector<Check> checks;       // by frame
  std::vector<AnalyticsEvent> analytics;
  WorldState end;         // after the last frame; places 0 when not taken (the scene was gone)
  std::string nextScene;  // built after the last frame; empty when the run ended in the level
};

// ---- The file format (format.cpp)
std::string Encode(const Replay& replay);
struct Decoded {
  bool ok = false;
  std::string error;  // why not: "damaged: ...", "truncated: ...", "made by a newer game ..."
  Replay replay;
};
Decoded Decode(std::string_view bytes);

}  // namespace replay
