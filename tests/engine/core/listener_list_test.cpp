// ListenerList and Subscription: the order of a notify, and a list changed, notified again or
// destroyed by its own callbacks.
#include "engine/core/listener_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;
using Names = engine::ListenerList<const std::string&>;

// A callback that writes its name and what it heard.
Names::Callback Writes(Journal& journal, std::string name) {
  // The name is captured by value, so the callback keeps its own copy. The journal is captured by
  // reference and must outlive each call.
  return [&journal, name](const std::string& heard) { journal.push_back(name + " " + heard); };
}

TEST(ListenerList, CallsInTheOrderAddedWhileEachSubscriptionLives) {
  Names list;
  Journal journal;
  engine::Subscription a = list.Add(Writes(journal, "a"));
  // Held in an optional so that the subscription can be destroyed in the middle of the test, which
  // is one of the two ways of ending it shown here.
  std::optional<engine::Subscription> b = list.Add(Writes(journal, "b"));
  engine::Subscription c = list.Add(Writes(journal, "c"));
  list.Notify("1");
  b.reset();
  list.Notify("2");
  // Reset ends the listening while the Subscription object itself lives on, so it can still be
  // asked whether it listens.
  c.Reset();
  EXPECT_FALSE(c.Listening());
  list.Notify("3");
  EXPECT_THAT(journal, ElementsAre("a 1", "b 1", "c 1", "a 2", "c 2", "a 3"));
  EXPECT_EQ(list.Size(), 1u);
}

TEST(ListenerList, ACallbackRemovedDuringANotifyIsNotCalledAfterItsRemoval) {
  // Each row: which subscription the first callback removes; who is called in that round.
  struct Case {
    int removed;  // 0 itself, 1 the next, 2 the last
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {0, {"first", "second", "third"}},
      {1, {"first", "third"}},
      {2, {"first", "second"}},
  };
  for (const Case& c : cases) {
    Names list;
    Journal journal;
    // All three slots exist before the first Add, because the first callback indexes this vector
    // when it runs. Each slot is filled by assignment before the Notify.
    std::vector<engine::Subscription> kept(3);
    kept[0] = list.Add([&](const std::string&) {
      journal.push_back("first");
      // Row 0 resets the callback that is running: it still finishes, and the two behind it are
      // still called. Rows 1 and 2 remove one whose turn has not come, so it is missing from the
      // same round.
      kept[static_cast<std::size_t>(c.removed)].Reset();
    });
    kept[1] = list.Add([&](const std::string&) { journal.push_back("second"); });
    kept[2] = list.Add([&](const std::string&) { journal.push_back("third"); });
    list.Notify("");
    EXPECT_EQ(journal, c.heard) << "removed " << c.removed;
    EXPECT_EQ(list.Size(), 2u);
  }
}

TEST(ListenerList, ACallbackAddedDuringANotifyHearsFromTheNextOneOn) {
  Names list;
  Journal journal;
  std::vector<engine::Subscription> added;
  const engine::Subscription first = list.Add([&](const std::string& heard) {
    journal.push_back("first " + heard);
    // The outer vector keeps the new subscription alive after the callback returns; a local one
    // would end at once. The empty check adds it in the first round only.
    if (added.empty()) added.push_back(list.Add(Writes(journal, "added")));
  });
  list.Notify("1");
  list.Notify("2");
  EXPECT_THAT(journal, ElementsAre("first 1", "first 2", "added 2"));
}

TEST(ListenerList, ANestedNotifyRunsInFullBeforeTheOuterGoesOn) {
  Names list;
  Journal journal;
  const engine::Subscription first = list.Add([&](const std::string& heard) {
    journal.push_back("first " + heard);
    // Only the text "outer" starts another round, so the nested call does not recurse again.
    if (heard == "outer") list.Notify("inner");
  });
  const engine::Subscription second = list.Add(Writes(journal, "second"));
  list.Notify("outer");
  EXPECT_THAT(journal, ElementsAre("first outer", "first inner", "second inner", "second outer"));
}

TEST(ListenerList, ACallbackMayDestroyTheListAndItsSubscriptionsThenReadEmpty) {
  auto list = std::make_unique<Names>();
  Journal journal;
  engine::Subscription first = list->Add([&](const std::string&) {
    journal.push_back("first");
    // The list goes away while its own Notify is still on the stack. The rest of that round must
    // be dropped, so "second" is not heard, and both subscriptions must learn that their list is
    // gone.
    list.reset();
  });
  engine::Subscription second = list->Add(Writes(journal, "second"));
  list->Notify("");
  EXPECT_THAT(journal, ElementsAre("first"));
  EXPECT_FALSE(first.Listening());
  EXPECT_FALSE(second.Listening());
  second.Reset();  // removes nothing, touches nothing
}

TEST(ListenerList, ACopyIsEmptyAndAMoveKeepsEverySubscription) {
  Names list;
  Journal journal;
  engine::Subscription kept = list.Add(Writes(journal, "kept"));
  // A copied subscription listens to nothing, so a callback is still ended by one owner only.
  const engine::Subscription copiedSubscription(kept);
  EXPECT_FALSE(copiedSubscription.Listening());
  Names copiedList(list);
  EXPECT_TRUE(copiedList.Empty());
  copiedList.Notify("copy");

  // The subscription was made by the old list but must now refer to the moved one: the Reset
  // further down has to take the callback out of `moved`.
  Names moved(std::move(list));
  moved.Notify("moved");
  engine::Subscription movedSubscription(std::move(kept));
  EXPECT_FALSE(kept.Listening());
  EXPECT_TRUE(movedSubscription.Listening());
  movedSubscription.Reset();
  moved.Notify("after");
  EXPECT_THAT(journal, ElementsAre("kept moved"));
  EXPECT_TRUE(moved.Empty());
}

}  // namespace
