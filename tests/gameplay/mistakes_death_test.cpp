// The level tables' assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include "gameplay/level_targets.h"
#include "state/progress.h"
#include "tests/support/death_test.h"

namespace {

class LevelTargetsDeathTest : public test::DeathTest {};

TEST_F(LevelTargetsDeathTest, ALevelPastTheLastOfAMapStopsWithItsMessage) {
  EXPECT_DEATH((void)gameplay::LevelTargets(state::AnimalKind::Dino, state::Map::City, state::kLevelsPerMap),
               "LevelTargets");
}

}  // namespace
