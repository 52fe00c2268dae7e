// bot/autoplay: plays the game from the splash like a player, by pressing its real buttons: the
// privacy panel, the tutorial, Play, a kind and its first variant, the highest open level of the
// City; in the level the LevelBot; on the result Next (or Restart after a capture).
//
// Contract
// - Step runs before each frame; at most one press every half second of game time, so each press
//   lands on a screen that has settled. It returns false once `levels` levels have ended.
// - Each ended level prints one line on `out`: "KIND MAP LEVEL completed|failed SECONDS".
#pragma once

#include <iosfwd>
#include <string>

#include "bot/level_bot.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "state/progress.h"

namespace bot {

class Autoplay {
 public:
  Autoplay(int levels, std::ostream& lines) : wanted(levels), out(lines) {}
  bool Step(engine::World& world, engine::Input& input);
  int LevelsPlayed() const { return played; }

 private:
  bool Press(engine::World& world, const std::string& path);
  bool PressFirstOf(engine::World& world, std::initializer_list<const char*> paths);
  bool PressHighestLevel(engine::World& world);

  int wanted;
  std::ostream& out;
  int played = 0;
  double nextPress = 0;
  double levelStart = -1;  // game time the level in progress began; -1 outside one
  state::AnimalKind kind = state::AnimalKind::Dino;
  int level = 0;
  LevelBot levelBot;
};

}  // namespace bot
