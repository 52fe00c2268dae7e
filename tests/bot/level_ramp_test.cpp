// The level ramp as the bots feel it: a careless bot (one that ignores captors) is hardly ever
// caught on a map's first two levels and mostly caught on its last two, and the careful bot takes
// longer on each level of a map than on the one before (the mean over the four kinds).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "state/progress.h"
#include "tests/support/bot_level.h"
#include "tests/support/log_capture.h"

namespace {

class LevelRamp : public ::testing::TestWithParam<state::Map> {
 protected:
  const test::QuietLog quiet;
};

// Careless runs of a level that a captor ended, of every kind with seeds 1 to kSeeds.
constexpr int kSeeds = 3;
int CarelessCatches(state::Map map, int index) {
  int caught = 0;
  for (state::AnimalKind kind : state::kAllKinds)
    for (unsigned seed = 1; seed <= kSeeds; ++seed)
      if (test::PlayOnce(kind, map, index, {bot::BotStyle::Careless, seed}).outcome == 2) ++caught;
  return caught;
}

TEST_P(LevelRamp, ACarelessBotIsRarelyCaughtEarlyAndMostlyCaughtLate) {
  constexpr int runs = 4 * kSeeds;
  for (int index : {0, 1})
    EXPECT_LT(CarelessCatches(GetParam(), index), runs / 10 + 1) << "level " << index + 1;
  for (int index : {8, 9}) EXPECT_GE(CarelessCatches(GetParam(), index), runs / 2) << "level " << index + 1;
}

TEST_P(LevelRamp, EachLevelTakesTheCarefulBotLongerThanTheOneBefore) {
  double before = 0;
  for (int index = 0; index < state::kLevelsPerMap; ++index) {
    double total = 0;
    for (state::AnimalKind kind : state::kAllKinds) {
      const test::LevelRun run = test::PlayOnce(kind, GetParam(), index);
      EXPECT_EQ(run.outcome, 1) << state::Info(kind).name << " level " << index + 1;
      total += run.gameSeconds;
    }
    EXPECT_GT(total / 4, before) << "level " << index + 1;
    before = total / 4;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, LevelRamp, ::testing::Values(state::Map::City, state::Map::Village),
                         [](const auto& each) {
                           return std::string(each.param == state::Map::City ? "City" : "Village");
                         });

}  // namespace
