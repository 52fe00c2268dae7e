// The task panels (one per kind, map and level: the mission, typed out) and the first-play
// tutorial, on the heads-up display.
#include <string>
#include <vector>

#include "gameplay/auto_false.h"
#include "gameplay/cover_hold.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/texttyper.h"
#include "scenes/button_hotkey.h"
#include "scenes/gameplay/detail.h"
#include "scenes/key_names.h"

namespace scenes::gameplay_scene {
namespace {

using engine::UiRect;
using gameplay::Target;

constexpr float kPanelSeconds = 12;     // a task panel hides itself after this
constexpr float kTutorialSeconds = 20;  // and so does the tutorial (its own time), showing the task panel

// "1 man", "3 rabbits": the count and the noun.
std::string Count(int count, Target target) {
  // Both tables are read at gameplay::Index(target), so their order must follow that index. A new
  // target needs an entry in each, or the read runs past the end.
  static constexpr const char* kOne[] = {"man", "sheep", "rabbit", "cow", "bus", "house"};
  static constexpr const char* kMany[] = {"men", "sheep", "rabbits", "cows", "buses", "houses"};
  const std::size_t i = gameplay::Index(target);
  // Only a count of exactly 1 takes the singular: 1 gives "1 bus", 2 gives "2 buses".
  return std::to_string(count) + " " + (count == 1 ? kOne[i] : kMany[i]);
}

// "a, b and c"
std::string List(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last part is joined with "and", the ones before it with a comma. Two parts give "a and
    // b", a single part stands alone and an empty list gives an empty text.
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

// "Eat 2 men. Smash 2 buses and 3 houses!" from the level's row of targets.
std::string MissionText(const gameplay::TargetRow& row) {
  std::vector<std::string> eat, smash;
  for (Target target : gameplay::kAllTargets) {
    // A target the row does not name, or names with a count of zero or less, is left out, so the
    // mission never asks for "0 men".
    if (!row.Names(target) || row.Count(target) <= 0) continue;
    // Whatever is not a bus or a building goes under "Eat", so a new kind of prop has to be added
    // here.
    const bool prop = target == Target::Bus || target == Target::Building;
    (prop ? smash : eat).push_back(Count(row.Count(target), target));
  }
  std::string text;
  if (!eat.empty()) text += "Eat " + List(eat) + ".";
  if (!smash.empty()) text += std::string(text.empty() ? "" : " ") + "Smash " + List(smash) + ".";
  // With 2 men, 2 buses and 3 houses this gives "Eat 2 men. Smash 2 buses and 3 houses. Mind the
  // rangers!". A row without targets gets neither sentence nor the warning.
  return text.empty() ? "Roam free!" : text + " Mind the rangers!";
}

// Builds every panel up front, hidden, and files it in the controller's list for its kind and map.
// Run it before BuildTutorial, which copies c.TaskPanel.
void BuildTaskPanels(Site& site, engine::Object& hud) {
  engine::World& world = site.world;
  GameController& c = *site.controller;
  engine::Object& container = kit::Widget(world, "TaskPanel", hud, UiRect::Stretch());
  c.TaskPanel = engine::Ref<engine::Object>(container);
  for (state::AnimalKind kind : state::kAllKinds) {
    for (state::Map map : state::kAllMaps) {
      // Slots(kind, map).panels is a pointer to member, applied here to c. The reference matters:
      // the panels must land in the controller's own list, not in a copy.
      auto& panels = c.*GameController::Slots(kind, map).panels;
      for (std::size_t index = 0; index < state::kLevelsPerMap; ++index) {
        engine::Object& panel = kit::AddPanel(
            world, "Task", container, UiRect::Fixed({0.5f, 0}, {0, kit::kBelowCounterBars}, {1300, 250}),
            kit::colours::kShade, 24);
        const std::string title = std::string(map == state::Map::City ? "CITY" : "VILLAGE") + " - LEVEL " +
                                  std::to_string(index + 1);
        kit::AddText(world, "Title", panel, UiRect::Fixed({0.5f, 0}, {0, 20}, {1000, 60}), title, 44,
                     kit::colours::kGold);
        engine::TextLabel& mission =
            kit::AddText(world, "Mission", panel, UiRect::Fixed({0.5f, 0}, {0, 90}, {1240, 70}),
                         MissionText(gameplay::LevelTargets(kind, map, index)), 38);
        mission.GetObject().AddComponent<Texttyper>();
        auto& hide = panel.AddComponent<AutoFalse>();
        hide.DelayTimer = kPanelSeconds;
        engine::Button& go = kit::AddButton(world, "Go", panel, UiRect::Fixed({0.5f, 0}, {0, 170}, {220, 64}),
                                            {0.86f, 0.18f, 0.14f, 1}, "GO!", 36, 30);
        // GO! is bound to the same AutoFalse that holds the panel's timer.
        go.Bind(hide, &AutoFalse::Delay);
        panel.SetActive(false);
        // Panels are appended in level order, so a list that starts empty has level index 0,
        // titled "LEVEL 1", at position 0.
        panels.emplace_back(panel);
      }
    }
  }
  // Shows the current level's task panel again.
  engine::Button& again =
      kit::AddTextButton(world, "Task", hud, UiRect::Fixed({1, 0}, {-190, 170}, {110, 110}), "?");
  again.Bind(c, &GameController::Instructiobutt);
}

void BuildTutorial(Site& site, engine::Object& hud) {
  engine::World& world = site.world;
  GameController& c = *site.controller;
  engine::Object& tutorial =
      kit::AddPanel(world, "Tutorial", hud, UiRect::Stretch(), kit::colours::kShade, 0);
  tutorial.GetComponent<engine::Panel>()->blocksPointer = true;
  kit::AddText(world, "Title", tutorial, UiRect::Fixed({0.5f, 0.5f}, {0, -360}, {1400, 120}), "HOW TO PLAY",
               96, kit::colours::kGold);
  const char* lines[] = {
      "Steer with the joystick (or {Moves}); push it all the way to run.",
      "Walk into people and animals to eat them: eating fills your energy.",
      "Crash into buses and houses to smash them. ATTACK ({Attack}) costs energy.",
      "The counters at the top show what is left. Keep away from the rangers and their nets!",
  };
  // Each line has room for two at a larger text size.
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    // The label is created with the raw pattern, braces included. NameBoundKeys then replaces its
    // text and keeps the pattern for later. The four lines sit at offsets -215, -95, 25 and 145.
    NameBoundKeys(
        kit::AddText(world, "Line", tutorial,
                     UiRect::Fixed({0.5f, 0.5f}, {0, -215 + 120 * static_cast<float>(i)}, {1800, 110}),
                     lines[i], 40),
        lines[i]);
  }
  // The level waits beneath the tutorial while the player reads it.
  auto& hide = tutorial.AddComponent<CoverHold>();
  hide.closeAfter = kTutorialSeconds;
  // This copies the reference as it is now, so c.TaskPanel must already be set.
  hide.next = c.TaskPanel;
  engine::Button& ok =
      kit::AddButton(world, "GotIt", tutorial, UiRect::Fixed({0.5f, 0.5f}, {0, 290}, {420, 120}),
                     {0.86f, 0.18f, 0.14f, 1}, "GOT IT!", 54, 40);
  ok.Bind(hide, &CoverHold::Close);
  tutorial.AddComponent<FocusKeys>();
  // Hidden only once it is complete. Enabling it later makes its lines read the current key
  // bindings.
  tutorial.SetActive(false);
  c.Tutorial = engine::Ref<engine::Object>(tutorial);
}

}  // namespace scenes::gameplay_scene
