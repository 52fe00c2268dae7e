// scenes/screens/menu_detail: what the builders of the "MainMenu" scene's parts share.
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "menus/level_selection.h"
#include "menus/menu_manager.h"
#include "menus/selection_screen.h"
#include "scenes/screens/screens.h"

namespace scenes::screens {

struct MenuBuild {
  engine::World& world;
  engine::Object& canvas;  // the scene's canvas, "MainMenu"
  MenuManager& menu;
  // Filled by the builders, finished once the panels above them exist (the coin store, the
  // loading screens).
  std::vector<menus::SelectionScreen*> selections;
  std::vector<menus::LevelSelectionScreen*> levels;
};

// The animal selection, the four kinds' packs with their turntables and the four level selections.
void BuildAnimalScreens(MenuBuild& build);
// The daily reward calendar's panel, inactive; returns it.
engine::Object& BuildDailyRewardPanel(MenuBuild& build);
// A panel over the menu that takes every press while it is open, inactive: an opaque backdrop
// over the whole window and a "Body" of `size` in its middle (moved by the shifts), with the
// heading at its top unless `heading` is null.
engine::Object& AddDialog(engine::World& world, const char* name, engine::Object& canvas, glm::vec2 size,
                          const char* heading, float shiftRight = 0, float shiftDown = 0);
// The settings' second page (controls and accessibility), inactive, reached from the first
// page's "Controls" button and going back to it.
engine::Object& BuildControlsPanel(MenuBuild& build, engine::Object& settingsPage);
// A label showing the coin total, at `rect` under `parent`.
void AddCoinBox(engine::World& world, engine::Object& parent, const engine::UiRect& rect);

}  // namespace scenes::screens
