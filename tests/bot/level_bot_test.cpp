// The level bot plays real levels of "GamePlay" through the input only, headless, to completion.
#include "bot/level_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/game_world.h"
#include "tests/support/log_capture.h"

namespace {

struct Level {
  state::AnimalKind kind;
  state::Map map;
  int index;  // 0 is a map's first level
};

// Game seconds the bot took to complete the level, or -1 when it did not within `limit`.
double Play(const Level& level, double limit = 600, std::string* dump = nullptr) {
  const test::QuietLog quiet;
  test::GameWorld game;
  engine::World& world = game.world;
  game.ChooseLevel(level.kind, level.map, level.index);
  world.LoadSceneNow(scenes::kGamePlayScene);
  bot::LevelBot bot;
  // Measured from here, so game time already on the clock counts neither toward the limit nor in
  // the result.
  const double start = world.GetTime().gameTime;
  // Stays -1 both when the limit runs out and when the game ends any other way than by completion,
  // so callers need only check for a positive time.
  double result = -1;
  // The limit is game time, not real time: at 1/60 s a frame, 600 s is about 36000 frames, however
  // fast they run.
  while (world.GetTime().gameTime - start < limit) {
    // The bot sets the input before the frame, so that the frame acts on it.
    bot.Drive(world, game.GetInput());
    world.Frame(1.0f / 60.0f);
    // Zero means the level is still going and 1 that it was completed; any other value ends the
    // loop at once and leaves the result at -1.
    if (GameController::GameOver != 0) {
      if (GameController::GameOver == 1) result = world.GetTime().gameTime - start;
      break;
    }
  }
  // The save is listed whatever the outcome, one key=value line for each entry. It is appended, so
  // pass an empty string when two dumps are to be compared.
  if (dump)
    for (const engine::prefs::Entry& entry : game.prefs->List())
      *dump += entry.key + "=" +
               (std::holds_alternative<std::int32_t>(entry.value)
                    ? std::to_string(std::get<std::int32_t>(entry.value))
                    : std::get<std::string>(entry.value)) +
               "\n";
  // Outcome 0 here means that the time ran out; another number is the ending the game itself
  // reached.
  if (result < 0)
    std::printf("outcome %d after %.0f s\n", GameController::GameOver, world.GetTime().gameTime - start);
  return result;
}

TEST(LevelBot, CompletesTheFirstLevelsOfBothMaps) {
  const Level levels[] = {{state::AnimalKind::Dino, state::Map::City, 0},
                          {state::AnimalKind::Bear, state::Map::Village, 0}};
  for (const Level& level : levels) {
    const double seconds = Play(level);
    EXPECT_GT(seconds, 0) << state::Info(level.kind).name << " map " << static_cast<int>(level.map);
  }
}

TEST(LevelBot, TheSameLevelTwiceGivesTheSameRunAndTheSameSave) {
  const Level level{state::AnimalKind::Tiger, state::Map::Village, 4};
  std::string first, second;
  const double once = Play(level, 600, &first);
  const double twice = Play(level, 600, &second);
  // Without this, two failed runs would pass as equal, both being -1.
  EXPECT_GT(once, 0);
  // Exact equality is meant: with a fixed step, the same number of frames sums to the same double,
  // so one frame more or less shows.
  EXPECT_EQ(once, twice);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first.empty());
}

}  // namespace

namespace {

// Every one of the 80 levels, ten to a test (kind and map), each within ten minutes of game time.
struct KindAndMap {
  state::AnimalKind kind;
  state::Map map;
};

class EveryLevel : public ::testing::TestWithParam<KindAndMap> {};

TEST_P(EveryLevel, TheBotCompletesEachOfTheMapsTenLevels) {
  const auto [kind, map] = GetParam();
  double total = 0;
  for (int index = 0; index < 10; ++index) {
    const double seconds = Play({kind, map, index});
    // An expectation, not an assertion, so one failed level does not keep the rest of the ten from
    // being played.
    EXPECT_GT(seconds, 0) << "level " << index + 1;
    // A failed level gives -1 and adds nothing: 40, -1 and 50 make 90, not 89.
    total += std::max(0.0, seconds);
  }
  std::printf("bot: %s %s, ten levels in %.0f game seconds\n", std::string(state::Info(kind).name).c_str(),
              map == state::Map::City ? "City" : "Village", total);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Values(KindAndMap{state::AnimalKind::Dino, state::Map::City},
                                           KindAndMap{state::AnimalKind::Dino, state::Map::Village},
                                           KindAndMap{state::AnimalKind::Bear, state::Map::City},
                                           KindAndMap{state::AnimalKind::Bear, state::Map::Village},
                                           KindAndMap{state::AnimalKind::Gorilla, state::Map::City},
                                           KindAndMap{state::AnimalKind::Gorilla, state::Map::Village},
                                           KindAndMap{state::AnimalKind::Tiger, state::Map::City},
                                           KindAndMap{state::AnimalKind::Tiger, state::Map::Village}),
                         [](const auto& each) {
                           // GoogleTest needs each suffix to be unique and made of letters, digits
                           // or underscores, so the kind alone would not do: it occurs once for
                           // each map.
                           return std::string(state::Info(each.param.kind).name) +
                                  (each.param.map == state::Map::City ? "City" : "Village");
                         });

}  // namespace
