// engine/clock: the device's wall clock as the game reads it, and its one text form.
//
// Contract
// - A LocalTime is an instant (UTC, in 100 ns ticks) together with the device's offset from UTC
//   at that instant; its wall reading is utc + offset. Durations between two LocalTimes are taken
//   between the instants, so two readings with different offsets still compare correctly.
// - The world's clock is a service (world.GetServices().clock = &clock); WorldClock(world) is
//   the one way to read it, and a world without one reads the device (SystemClock, no shift).
// - SystemClock reads the device's local time and offset on every Now(). Its shift moves the
//   instant it reports (the --clock-offset switch), so a player or a test can try a day-based
//   feature without waiting; the offset stays the device's.
// - ManualClock reports what it was set to until it is set or advanced again (tests).
// - Text form (FormatRoundTrip / ParseRoundTrip): "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" (or -hh:mm),
//   the wall reading followed by its offset, in ASCII digits whatever the locale. Parsing accepts
//   exactly that shape, with 0 to 7 fraction digits and "Z" for a zero offset; anything else
//   (other separators, out-of-range fields, a day the month lacks, trailing text) is refused.
//   Years 1 to 9999 only, as the four-digit year field holds.
// - Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace engine {

class World;

using ClockTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns
using Instant = std::chrono::sys_time<ClockTicks>;

struct LocalTime {
  Instant utc{};
  std::chrono::minutes offset{0};  // local wall reading = utc + offset

  ClockTicks WallSinceEpoch() const { return utc.time_since_epoch() + offset; }
  LocalTime operator+(ClockTicks shift) const { return {utc + shift, offset}; }
  ClockTicks operator-(const LocalTime& other) const { return utc - other.utc; }
  bool operator==(const LocalTime&) const = default;
};

// 0001-01-01T00:00:00 UTC: the earliest time the text form can hold.
LocalTime EarliestTime();
// The LocalTime whose wall reading is that date and time, at that offset (tests, tools).
LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second,
                        std::chrono::minutes offset = std::chrono::minutes(0));

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  explicit SystemClock(std::chrono::hours initialShift = std::chrono::hours(0)) : shift(initialShift) {}
  void SetShift(std::chrono::hours value) { shift = value; }
  std::chrono::hours Shift() const { return shift; }
  LocalTime Now() const override;

 private:
  std::chrono::hours shift;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(LocalTime start = {}) : now(start) {}
  void Set(LocalTime value) { now = value; }
  void Advance(ClockTicks by) { now.utc += by; }
  LocalTime Now() const override { return now; }

 private:
  LocalTime now;
};

// The world's clock service, or the device's clock when the world provides none.
const Clock& WorldClock(const World& world);

std::string FormatRoundTrip(const LocalTime& time);
std::optional<LocalTime> ParseRoundTrip(std::string_view text);

}  // namespace engine
