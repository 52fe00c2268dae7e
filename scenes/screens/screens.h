// scenes/screens: the screens around the level: the splash, "MainMenu" and "GameOver".
//
// Each builder lays out one scene on the 1920x1080 reference canvas from the kit's widgets and
// binds the buttons to the menu behaviours; the behaviours hold no layout of their own. Object
// paths are stable and readable ("Splash/PolicyPanel/Continue", "MainMenu/MainMenu/Play",
// "MainMenu/DinoLevels/City/Level1"), so scripts and tests press the buttons as a player would.
// Every button plays the press sound while the scene's sound object is active. In "MainMenu" the
// input button "Back" (Escape) presses the open panel's close or back button, or the main menu's
// exit button, whichever a tap could reach.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/world.h"

namespace scenes {

inline constexpr char kSplashScene[] = "Splash";
inline constexpr char kMainMenuScene[] = "MainMenu";
inline constexpr char kGameOverScene[] = "GameOver";

// Web pages the screens open; settings of their buttons.
inline constexpr std::string_view kPrivacyPolicyAddress = "https://stomptown.example/privacy";
inline constexpr std::string_view kMoreGamesAddress = "https://stomptown.example/games";
inline constexpr std::string_view kRateAddress = "https://stomptown.example/rate";

struct ScreenSettings {
  std::optional<std::filesystem::path> soundFolder;  // none: silent
};

// The first scene: the ad service, the loading screen, then the privacy panel.
void BuildSplash(engine::World& world);
// The main menu with its panels, the four selection screens over their 3D turntables, the four
// level selections, settings, the daily reward calendar, the coin store and the exit question.
void BuildMainMenu(engine::World& world, const ScreenSettings& settings);
// The result of the level just played: the complete or the fail panel.
void BuildGameOver(engine::World& world, const ScreenSettings& settings);

}  // namespace scenes
