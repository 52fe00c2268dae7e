// bot/autoplay: plays the game from the splash like a player, by pressing its real buttons. It
// reads a notice the game shows at start (OK), passes the privacy panel and the tutorial, answers a consent
// form, closes full-screen ads once their close button shows (pressing nothing beneath an ad or the form
// meanwhile, in a level too), claims the daily reward when it is due, and then, level after level: Play, a
// kind's card (the kinds in turn: the kind after the one played last), the kind's variants browsed left to
// right buying each locked one it can afford, the highest unlocked variant selected, and the highest unlocked
// level of the map it is less far on (the other map than last time on a tie). In the level it dismisses the
// tutorial and the task panel and the LevelBot plays; on the result screen it goes Home.
//
// Contract
// - Step runs before each frame; at most one press every half second of game time, so each press
//   lands on a screen that has settled. It returns false once `levels` levels have ended and the
//   last result has been on screen for two seconds.
// - Each ended level prints one line on `out`: "KIND MAP LEVEL completed|failed SECONDS", with the
//   level as the player counts it and the game seconds from the level's load to its result.
// - A kind selected earlier in the run keeps its selection flag until its screen is set up again,
//   and the level would then prepare that kind as well: before choosing, the bot opens the card of
//   every other kind whose flag is 1 and backs out of it, as a player would have to.
// - Reads the world and presses buttons only; deterministic: the same world and frames give the
//   same presses.
// - Where it is (Whereabouts) and the game seconds it has waited under full-screen ads
//   (AdSeconds), for the message of a run that gives up.
#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "bot/level_bot.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "state/progress.h"

namespace bot {

class Autoplay {
 public:
  // `style` is the level bot's; a careless bot plays each level with the next seed (1, 2, ...), so
  // a level it lost is tried again differently.
  Autoplay(int levels, std::ostream& lines, BotStyle style = BotStyle::Careful)
      : wanted(levels), out(lines), botStyle(style) {}
  bool Step(engine::World& world, engine::Input& input);
  int LevelsPlayed() const { return played; }
  // "in level 3 of 5 (Dino City 2, 130 game seconds into it)", or "on the way to level 3 of 5 (in
  // the MainMenu scene)" between levels.
  std::string Whereabouts(const engine::World& world) const;
  double AdSeconds() const { return adSeconds; }

 private:
  // One screen's move: presses at most one button and says whether it did.
  using Move = bool (Autoplay::*)(engine::World&);
  static const std::array<Move, 14> kMoves;

  bool AnswerNotice(engine::World& world);
  bool AnswerConsent(engine::World& world);
  bool CloseAd(engine::World& world);
  bool WaitForAd(engine::World& world);
  bool WaitForLoading(engine::World& world);
  bool PassSplash(engine::World& world);
  bool CloseTutorial(engine::World& world);
  bool LeaveResult(engine::World& world);
  bool CloseStore(engine::World& world);
  bool UseCalendar(engine::World& world);
  bool LeaveMainMenu(engine::World& world);
  bool ChooseCard(engine::World& world);
  bool ChooseVariant(engine::World& world);
  bool ChooseLevel(engine::World& world);
  bool DismissLevelPanels(engine::World& world);

  void BeginLevel(engine::World& world);
  void EndLevel(double now);

  int wanted;
  std::ostream& out;
  BotStyle botStyle;
  int played = 0;
  double nextPress = 0;
  double lastStep = 0;   // game time of the last Step
  double adSeconds = 0;  // game time spent under full-screen ads, all the run
  LevelBot levelBot;

  // The level in progress: -1 outside one.
  double levelStart = -1;
  state::AnimalKind levelKind = state::AnimalKind::Dino;
  state::Map levelMap = state::Map::City;
  int levelIndex = 0;

  // Per run: the kind to play next, and per kind the map it played last.
  state::AnimalKind nextKind = state::AnimalKind::Dino;
  std::array<state::Map, 4> lastMap{state::Map::Village, state::Map::Village, state::Map::Village,
                                    state::Map::Village};

  // Per visit to a scene (reset when the active scene changes).
  std::string scene;
  bool calendarChecked = false;
  bool browsedBack = false;           // on the pack: stepped back from a variant it could not buy
  std::array<bool, 4> cardsOpened{};  // other kinds' cards opened to reset their selection flags
  double resultShown = -1;            // game time the last result screen of the run appeared
};

}  // namespace bot
