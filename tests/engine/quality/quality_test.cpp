/*
 * Checks how QualitySettings names its levels, pulls a level that is out of range back into it,
 * and tells listeners about changes. Each test builds its own settings, so level, change count and
 * listeners start afresh. The tests hold the Subscription that AddListener returns, and its Reset
 * takes the listener out, even in the middle of a round of calls.
 */
#include "engine/quality/quality.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"

using ::testing::ElementsAre;

namespace {

// Each line as "SUBSYSTEM: message" while it lives.
struct LogLines {
  // Declared before the hook, whose callback appends to it, so that it is built first and
  // destroyed last.
  std::vector<std::string> lines;
  test::LogHook hook{[this](engine::log::Level, std::string_view sub, std::string_view message) {
    lines.push_back(std::string(sub) + ": " + std::string(message));
  }};
};

TEST(QualitySettings, DefaultsToThreeNamedLevelsLowestFirstStartingAtMedium) {
  engine::QualitySettings quality;
  EXPECT_THAT(quality.Names(), ElementsAre("Low", "Medium", "High"));
  EXPECT_EQ(quality.GetLevel(), 1);
  EXPECT_EQ(quality.LevelName(), "Medium");
  EXPECT_EQ(quality.FindLevel("High"), 2);
  EXPECT_EQ(quality.FindLevel("Ultra"), -1);
}

TEST(QualitySettings, OutOfRangeLevelsAreClampedWithAWarning) {
  struct Case {
    int asked;
    int expected;
  };
  // The three default levels run from 0 to 2, so -3 becomes 0 and 7 becomes 2. The warning names
  // the level asked for, not the one set.
  for (const Case& c : {Case{-3, 0}, Case{7, 2}}) {
    engine::QualitySettings quality;
    LogLines log;
    quality.SetLevel(c.asked);
    EXPECT_EQ(quality.GetLevel(), c.expected) << "asked " << c.asked;
    EXPECT_THAT(log.lines, ElementsAre(::testing::HasSubstr("QUALITY: level " + std::to_string(c.asked))));
  }
}

TEST(QualitySettings, ListenersHearEachChangeOnceAndNotARepeat) {
  engine::QualitySettings quality;
  std::vector<std::pair<int, bool>> heard;
  const engine::Subscription listening =
      quality.AddListener([&](int level, bool expensive) { heard.emplace_back(level, expensive); });
  quality.SetLevel(2, true);
  // The same level and flag again: not heard, and not counted in ChangeCount.
  quality.SetLevel(2, true);
  quality.SetLevel(0, false);
  EXPECT_THAT(heard, ElementsAre(std::pair(2, true), std::pair(0, false)));
  EXPECT_EQ(quality.ChangeCount(), 2u);
  EXPECT_FALSE(quality.LastApplyExpensive());
}

TEST(QualitySettings, ListenerRemovedDuringARoundIsNotCalledAndNestedChangeFollows) {
  engine::QualitySettings quality;
  std::vector<std::string> journal;
  // Declared before `first`, whose callback captures it by reference, and filled in only once
  // `first` is registered.
  engine::Subscription second;
  const engine::Subscription first = quality.AddListener([&](int level, bool) {
    journal.push_back("first " + std::to_string(level));
    second.Reset();
    // The condition ends the nesting: the round for level 0 asks for no further change.
    if (level == 2) quality.SetLevel(0);
  });
  second =
      quality.AddListener([&](int level, bool) { journal.push_back("second " + std::to_string(level)); });
  quality.SetLevel(2);
  // "second" never appears: it was removed in the round for level 2 before its turn came.
  EXPECT_THAT(journal, ElementsAre("first 2", "first 0"));
  EXPECT_EQ(quality.GetLevel(), 0);
}

}  // namespace
