// menus: the splash scene, the main menu and its panels, settings (sound and graphics; the
// controls and accessibility page), the animal selection and coin store, the level selection, the
// level result screen and the daily reward calendar.
//
// Contract
// - Every class is a behaviour whose fields are set by a scene builder: handles (engine::Ref) and
//   lists of them, each of which may be empty; a missing widget is skipped, never a crash.
// - Progress is read and written through state::Prefs (the world's preference store) with the key
//   names of state/progress.h; every change of the coin total goes through state/coins.h.
// - The menus reach ads and analytics only through AdsManager::Instance, by WithAds
//   (ads/ads_manager.h), which skips the call while it is empty; web pages and quitting through
//   the world's engine::Application; the calendar's time through engine::WorldClock.
// - A stored value outside what a screen can show is held in range where it is read, with one
//   warning per value for the run; values are written only where a screen writes them.
// - The controls and accessibility choices live in the engine's settings file (the world's
//   settings slot), never in the save.
// - Every wait is game time (timed routines on the screen's own object), 3 seconds for a scene
//   change; a routine ends with its object.
#pragma once

#include "menus/control_settings.h"
#include "menus/daily_reward_ui.h"
#include "menus/daily_rewards.h"
#include "menus/daily_rewards_interface.h"
#include "menus/game_over.h"
#include "menus/level_selection.h"
#include "menus/menu_manager.h"
#include "menus/reward.h"
#include "menus/selection_screens.h"
#include "menus/settings.h"
#include "menus/splash_menu.h"
