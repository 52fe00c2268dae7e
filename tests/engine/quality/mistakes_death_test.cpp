// The quality settings' assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/quality/quality.h"
#include "tests/support/death_test.h"

namespace {

class QualityDeathTest : public test::DeathTest {};

TEST_F(QualityDeathTest, EachMistakeStopsWithItsMessage) {
  const test::Mistake mistakes[] = {
      {"no levels", [] { engine::QualitySettings settings(std::vector<std::string>{}); },
       "must not be empty"},
      {"an empty listener",
       [] {
         engine::QualitySettings settings;
         const engine::Subscription kept = settings.AddListener({});
       },
       "empty listener"},
  };
  for (const test::Mistake& mistake : mistakes) EXPECT_DEATH(mistake.make(), mistake.message) << mistake.what;
}

}  // namespace
