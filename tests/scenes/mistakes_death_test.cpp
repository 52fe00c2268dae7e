// The scene kit's and the model tables' assertions against a caller's mistakes stop the program
// with their message.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "gameplay/level_targets.h"
#include "scenes/kit/actors.h"
#include "scenes/models/detail/parts.h"
#include "tests/support/death_test.h"

namespace {

// Each mistake is one table row: a label, a call that makes it, and the text expected as the
// program stops. googletest runs suites whose names end in DeathTest before the others.
class ScenesDeathTest : public test::DeathTest {};

TEST_F(ScenesDeathTest, EachMistakeStopsWithItsMessage) {
  using scenes::models::detail::PartEntry;
  using scenes::models::detail::Shape;
  const test::Mistake mistakes[] = {
      {"a bus as prey", [] { (void)scenes::kit::PreyFor(gameplay::Target::Bus); }, "props, not prey"},
      {"a building as prey", [] { (void)scenes::kit::PreyFor(gameplay::Target::Building); },
       "props, not prey"},
      {"a joint added as a part",
       [] {
         // The world is created inside the call, so it exists only in the child process that
         // EXPECT_DEATH lets die.
         engine::World world;
         PartEntry joint{};
         joint.name = "Hip";
         joint.shape = Shape::Pivot;
         (void)scenes::models::detail::AddPart(world, world.CreateObject("Model"), joint, {});
       },
       "a joint has no mesh"},
      {"a part under a joint the table does not list",
       [] {
         engine::World world;
         // The only entry names "Head" as its parent, and no entry before it has that name.
         static const PartEntry parts[] = {{.name = "Ear", .parent = "Head"}};
         (void)scenes::models::detail::Build(world, {.name = "Model", .parts = parts}, {});
       },
       "not listed before it"},
      {"a model without palettes", [] { (void)scenes::models::detail::PickVariant({}, 0); },
       "at least one palette"},
  };
  // `message` is matched as a regular expression against the error output, so dying for another
  // reason also fails.
  for (const test::Mistake& mistake : mistakes) EXPECT_DEATH(mistake.make(), mistake.message) << mistake.what;
}

}  // namespace
