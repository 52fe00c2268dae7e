// scenes/screens: the screens around the level: the splash, "MainMenu" and "GameOver".
//
// Each builder lays out one scene on the 1920x1080 reference canvas from the kit's widgets and
// binds the buttons to the menu behaviours; the behaviours hold no layout of their own. Object
// paths are stable and readable ("Splash/PolicyPanel/Continue"), so scripts can press the buttons.
#pragma once

#include <string_view>

#include "engine/core/world.h"

namespace scenes {

inline constexpr char kSplashScene[] = "Splash";

// Web pages the screens open; settings of their buttons.
inline constexpr std::string_view kPrivacyPolicyAddress = "https://stomptown.example/privacy";

// The first scene: the ad service, the loading screen, then the privacy panel.
void BuildSplash(engine::World& world);

}  // namespace scenes
