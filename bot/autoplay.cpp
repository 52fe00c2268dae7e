#include "bot/autoplay.h"

#include <cstdio>
#include <ostream>

#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "state/progress.h"

namespace bot {
namespace {

constexpr double kPressEvery = 0.5;

bool Shown(engine::World& world, const std::string& path) {
  const engine::Object* object = world.Find(path);
  return object && object->ActiveInHierarchy();
}

}  // namespace

bool Autoplay::Press(engine::World& world, const std::string& path) {
  if (!Shown(world, path)) return false;
  engine::Button* button = world.Find(path)->GetComponent<engine::Button>();
  return button && button->Click();
}

bool Autoplay::PressFirstOf(engine::World& world, std::initializer_list<const char*> paths) {
  for (const char* path : paths)
    if (Press(world, path)) return true;
  return false;
}

bool Autoplay::PressHighestLevel(engine::World& world) {
  for (int number = 10; number >= 1; --number) {
    const std::string path = "MainMenu/DinoLevels/City/Level" + std::to_string(number);
    if (Shown(world, path) && !Shown(world, path + "/Lock")) return Press(world, path);
  }
  return false;
}

bool Autoplay::Step(engine::World& world, engine::Input& input) {
  if (played >= wanted) return false;
  const double now = world.GetTime().gameTime;
  const std::string& scene = world.ActiveSceneName();
  // A level runs from the GamePlay scene's load to the next scene; its outcome is the one the
  // level wrote for the result screen.
  if (scene == "GamePlay") {
    if (levelStart < 0) {
      levelStart = now;
      kind = state::FirstSelectedKind().value_or(state::AnimalKind::Dino);
      auto* prefs = world.Service<engine::prefs::PreferenceStore>();
      level = prefs ? prefs->GetInt(state::LevelKey(kind, state::Map::City)) : 0;
    }
    levelBot.Drive(world, input);
    return true;
  }
  if (levelStart >= 0) {
    ++played;
    // The bot plays the City; the level is the one stored as chosen when the level began.
    out << state::Info(kind).name << " City " << level + 1 << " "
        << (GameController::GameOver == 1 ? "completed" : "failed") << " "
        << static_cast<long>(now - levelStart) << std::endl;
    levelStart = -1;
    levelBot = LevelBot();
    if (played >= wanted) return false;
  }
  input.SetAxisOverride("Horizontal", 0);
  input.SetAxisOverride("Vertical", 0);
  if (now < nextPress) return true;
  const bool pressed = PressFirstOf(world, {"Splash/PolicyPanel/Continue", "MainMenu/Tutorial/Body/GotIt",
                                            "GameOver/CompletePanel/Next", "GameOver/FailPanel/Restart",
                                            "MainMenu/AnimalPack/DinoPack/Selection/Bar/Select",
                                            "MainMenu/AnimalSelection/Dino", "MainMenu/MainMenu/Play"}) ||
                       (!Shown(world, "MainMenu/Loading") && PressHighestLevel(world));
  if (pressed) nextPress = now + kPressEvery;
  return true;
}

}  // namespace bot
