// app/options: the command line of the stomptown binary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdk/local_settings.h"

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::int64_t frames = -1;  // -1: run until quit
  std::optional<std::filesystem::path> dataDir;
  engine::log::Level logLevel = engine::log::Level::Info;
  std::vector<std::string> prefsCommand;  // after "prefs"; empty when not given
  bool prefsMode = false;
  std::vector<std::string> analyticsCommand;  // after "analytics"
  bool analyticsMode = false;
  bool replaysMode = false;           // "replays": list the recorded levels
  std::optional<std::string> replay;  // --replay ID|latest|FILE: play one again
  // The local ad network, analytics and consent services (--ads, --analytics, --consent).
  engine::sdk::LocalSdkSettings sdk;
  // Windowed front end
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::optional<int> fpsCap;  // frames per second at most; 0: none; unset: the display's refresh, else 60
  std::optional<std::filesystem::path> screenshot;
  std::string scene;                            // empty: the game's first scene
  std::optional<std::filesystem::path> script;  // --script: commands to run, headless or windowed
  std::optional<int> autoplay;                  // --autoplay N: a bot plays N levels
  bool carelessBot = false;                     // --bot careless: that bot ignores captors
  std::string kind = "dino";
  // A level to start in directly (--scene GamePlay): the map ("city" or "village") and the level
  // as the player counts it, 1 to 10. Either given alone takes the other's default (city, 1).
  std::optional<std::string> map;
  std::optional<int> level;
  std::optional<int> quality;         // 0 low, 1 medium, 2 high; none: the game's own choice
  std::optional<bool> reducedMotion;  // --reduced-motion on/off: stored in the engine's settings
  // Stored in the engine's settings as well: --text-scale 100|125|150, --colour-safe on|off,
  // --captions on|off.
  std::optional<int> textScale;
  std::optional<bool> colourSafe;
  std::optional<bool> captions;
  int clockOffsetHours = 0;    // moves the game's clock (the daily reward calendar)
  bool calendarDebug = false;  // shows the daily reward calendar's debug panel
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty when the command line is not valid
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace app
