// The core's assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include "engine/core/listener_list.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "tests/support/death_test.h"

namespace {

// GoogleTest runs suites whose names end in DeathTest before the others, so the name should keep
// that ending.
class CoreDeathTest : public test::DeathTest {};

TEST_F(CoreDeathTest, AnEmptyHandleIsTestedBeforeItIsUsed) {
  const engine::Ref<engine::Object> empty;
  // Both ways of dereferencing, the arrow and the star, must carry the check.
  EXPECT_DEATH((void)empty->Name(), "dereferenced an empty handle");
  EXPECT_DEATH((void)(*empty).Name(), "dereferenced an empty handle");
}

TEST_F(CoreDeathTest, AnActionListenerIsNotReplacedInsideAnAction) {
  // The world and the scope are made inside the statement, so they exist only in the child process
  // that is expected to die.
  EXPECT_DEATH(
      {
        engine::World world;
        const engine::World::ActionScope action(world);
        world.SetActionListener(nullptr);
      },
      "SetActionListener inside an action");
}

TEST_F(CoreDeathTest, AListenerListIsGivenACallbackThatDoesSomething) {
  EXPECT_DEATH(
      {
        engine::ListenerList<int> list;
        const engine::Subscription kept = list.Add({});
      },
      "the callback is empty");
}

}  // namespace
