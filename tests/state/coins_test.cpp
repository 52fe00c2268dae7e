/*
 * Exercises the coin total kept under the "Earning" key: how sums are held in range, how a
 * negative stored value is read, and how listeners are told of new totals. Each test has its own
 * memory store, but listeners register without naming a store, so a subscription must end inside
 * the test that made it.
 */
#include "state/coins.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/support/log_capture.h"

namespace {

TEST(Coins, SumsSaturateInsteadOfWrapping) {
  struct Case {
    std::int32_t start;
    std::int64_t amount;
    std::int32_t expected;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Sums are held between 0 and the 32-bit maximum, so 500 - 600 gives 0. A negative start counts
  // as 0 before the amount is added: -3 + 500 gives 500, not 497.
  const Case cases[] = {
      {0, 500, 500},   {500, -300, 200},     {500, -600, 0}, {kMax - 10, 1000, kMax},
      {kMax, 1, kMax}, {kMin + 5, -1000, 0}, {-3, 500, 500},
  };
  for (const Case& c : cases) {
    auto store = engine::prefs::MakeMemoryStore();
    auto& prefs = *store;
    prefs.SetInt("Earning", c.start);
    EXPECT_EQ(state::AddCoins(prefs, c.amount), c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(prefs.GetInt("Earning"), c.expected);
  }
}

TEST(Coins, ANegativeStoredTotalReadsAsZeroWithOneWarningAndIsNotRewritten) {
  auto store = engine::prefs::MakeMemoryStore();
  auto& prefs = *store;
  test::LogCapture log{engine::log::Level::Warning};
  prefs.SetInt("Earning", -5);
  EXPECT_EQ(state::Coins(prefs), 0);
  EXPECT_EQ(state::Coins(prefs), 0);
  EXPECT_EQ(prefs.GetInt("Earning"), -5) << "a read never writes";
  prefs.SetInt("Earning", 7);
  EXPECT_EQ(state::Coins(prefs), 7);
  EXPECT_EQ(log.Count("Earning"), 1u);
}

TEST(Coins, ListenersHearEveryTotalWhileTheyLive) {
  auto store = engine::prefs::MakeMemoryStore();
  auto& prefs = *store;
  std::vector<std::int32_t> heard;
  {
    engine::Subscription listener = state::ListenToCoins([&](std::int32_t total) { heard.push_back(total); });
    state::SetCoins(prefs, 500);
    // Moving a subscription carries the registration along, so the sum of 1500 is still heard. The
    // block's end destroys the moved one, and the later coin goes unheard.
    engine::Subscription moved = std::move(listener);
    state::AddCoins(prefs, 1000);
  }
  state::AddCoins(prefs, 1);
  EXPECT_EQ(heard, (std::vector<std::int32_t>{500, 1500}));
}

TEST(Coins, AListenerMayRemoveItselfWhileHearing) {
  auto store = engine::prefs::MakeMemoryStore();
  auto& prefs = *store;
  int calls = 0;
  // Held by pointer so that the callback can destroy its own subscription while the total is still
  // being announced. The second add must then find no listener, which leaves the count at 1.
  auto listener = std::make_unique<engine::Subscription>();
  *listener = state::ListenToCoins([&](std::int32_t) {
    ++calls;
    listener.reset();
  });
  state::AddCoins(prefs, 5);
  state::AddCoins(prefs, 5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
