// The clock's text form and the clocks the game reads.
#include "engine/clock/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>

#include "engine/core/world.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;

TEST(ClockText, RoundTripsWithPositiveNegativeAndZeroOffsets) {
  struct Case {
    engine::LocalTime time;
    std::string text;
  };
  const Case cases[] = {
      {engine::MakeLocalTime(2026, 12, 23, 18, 5, 9, hours(5) + minutes(30)) + engine::ClockTicks(1234567),
       "2026-12-23T18:05:09.1234567+05:30"},
      {engine::MakeLocalTime(2024, 2, 29, 0, 0, 0, -hours(3)), "2024-02-29T00:00:00.0000000-03:00"},
      {engine::MakeLocalTime(1999, 12, 31, 23, 59, 59), "1999-12-31T23:59:59.0000000+00:00"},
      {engine::EarliestTime(), "0001-01-01T00:00:00.0000000+00:00"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(engine::FormatRoundTrip(each.time), each.text);
    const auto parsed = engine::ParseRoundTrip(each.text);
    // ASSERT rather than EXPECT, because the next line dereferences the optional and an empty one
    // must not get that far.
    ASSERT_TRUE(parsed) << each.text;
    EXPECT_EQ(*parsed, each.time) << each.text;
  }
  // The same instant in two offsets: durations between them are zero.
  const auto india = engine::ParseRoundTrip("2026-01-01T05:30:00.0000000+05:30");
  const auto brazil = engine::ParseRoundTrip("2025-12-31T21:00:00.0000000-03:00");
  ASSERT_TRUE(india && brazil);
  // 05:30 less its offset of 5:30 and 21:00 plus 3:00 both give midnight UTC on 1 January 2026, so
  // the difference must ignore the offsets.
  EXPECT_EQ(*india - *brazil, engine::ClockTicks(0));
}

TEST(ClockText, AcceptsShortFractionsAndZuluButNothingElse) {
  EXPECT_EQ(engine::ParseRoundTrip("2026-12-23T18:05:09Z"), engine::MakeLocalTime(2026, 12, 23, 18, 5, 9));
  // The fraction is read as decimal places, not as a count of ticks: .5 is half a second,
  // 5,000,000 ticks.
  EXPECT_EQ(engine::ParseRoundTrip("2026-12-23T18:05:09.5+01:00"),
            engine::MakeLocalTime(2026, 12, 23, 18, 5, 9, hours(1)) + engine::ClockTicks(5'000'000));
  // The near misses mark the limits: 30 February, hour 24, a point with no digits, eight fraction
  // digits, an offset of 15 hours, a trailing space, year 0 and digits that are not ASCII.
  for (const char* bad :
       {"", "garbage", "2026-12-23", "2026-12-23 18:05:09+00:00", "2026-13-01T00:00:00+00:00",
        "2026-02-30T00:00:00+00:00", "2026-12-23T24:00:00+00:00", "2026-12-23T18:05:09.+00:00",
        "2026-12-23T18:05:09.12345678+00:00", "2026-12-23T18:05:09+15:00", "2026-12-23T18:05:09+00:00 ",
        "0000-01-01T00:00:00+00:00", "٢٠٢٦-12-23T18:05:09+00:00", "12/23/2026 6:05:09 PM"}) {
    EXPECT_FALSE(engine::ParseRoundTrip(bad)) << bad;
  }
}

TEST(ClockText, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, since the next setlocale call may overwrite the string that the pointer refers
  // to.
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the classic locale is used either way
  const auto time = engine::MakeLocalTime(2026, 3, 4, 5, 6, 7, hours(2));
  EXPECT_EQ(engine::FormatRoundTrip(time), "2026-03-04T05:06:07.0000000+02:00");
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Clocks, TheManualClockReportsWhatItWasSetToAndTheSystemClockIsShifted) {
  engine::ManualClock manual(engine::MakeLocalTime(2026, 1, 1, 0, 0, 0, hours(1)));
  manual.Advance(hours(25));
  EXPECT_EQ(manual.Now(), engine::MakeLocalTime(2026, 1, 2, 1, 0, 0, hours(1)));

  const engine::SystemClock device;
  const engine::SystemClock tomorrow(hours(24));
  // The two clocks are read at slightly different moments, so the difference is near 24 hours but
  // not exact; the checks below allow a minute either way.
  const engine::ClockTicks ahead = tomorrow.Now() - device.Now();
  EXPECT_GE(ahead, hours(24) - minutes(1));
  EXPECT_LE(ahead, hours(24) + minutes(1));
  EXPECT_LE(std::chrono::abs(device.Now().offset), hours(14));
}

TEST(Clocks, TheWorldClockIsTheProvidedServiceElseTheDevice) {
  engine::ManualClock manual(engine::MakeLocalTime(2030, 6, 1, 12, 0, 0));
  engine::World world;
  const auto before = engine::WorldClock(world).Now();
  EXPECT_GT(before.utc, engine::MakeLocalTime(2020, 1, 1, 0, 0, 0).utc);
  // The slot holds a plain pointer. The manual clock is declared before the world, so it is
  // destroyed after it.
  world.GetServices().clock = &manual;
  EXPECT_EQ(engine::WorldClock(world).Now(), manual.Now());
}

}  // namespace
