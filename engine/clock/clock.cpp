/*
 * Turns clock readings into one fixed text form and back, and picks the clock that a world reads.
 * Both directions rest on the same split: the instant is kept in UTC ticks, and the offset is
 * added only to get calendar fields. Formatting takes the wall reading apart into day, seconds and
 * fraction; parsing walks one cursor through the text with small readers, checks the ranges, then
 * builds the instant through MakeLocalTime. The readers report failure by returning false, which
 * ParseRoundTrip turns into an empty optional.
 */
#include "engine/clock/clock.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/world.h"

namespace engine {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr std::int64_t kTicksPerSecond = ClockTicks::period::den;
constexpr int kFractionDigits = 7;
constexpr minutes kLargestOffset = hours(14);

// Reads exactly `count` ASCII digits at `at`; false when any is not a digit.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// 0 to 7 fraction digits after a '.', as 100 ns ticks.
bool ReadFraction(std::string_view text, std::size_t& at, std::int64_t& ticks) {
  ticks = 0;
  if (at >= text.size() || text[at] != '.') return true;
  ++at;
  int digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // An eighth digit is finer than one tick, so the text is refused rather than rounded.
    if (++digits > kFractionDigits) return false;
    ticks = ticks * 10 + (text[at] - '0');
    ++at;
  }
  if (digits == 0) return false;
  // Scales by the missing places: ".5" reads as 5 with one digit, and six more factors of ten give
  // 5,000,000 ticks, half a second.
  for (int i = digits; i < kFractionDigits; ++i) ticks *= 10;
  return true;
}

bool ReadOffset(std::string_view text, std::size_t& at, minutes& offset) {
  if (at < text.size() && text[at] == 'Z') {
    ++at;
    offset = minutes(0);
    return true;
  }
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  const int sign = text[at] == '-' ? -1 : 1;
  ++at;
  int hh = 0, mm = 0;
  if (!ReadDigits(text, at, 2, hh) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mm)) return false;
  if (mm > 59) return false;
  // The sign covers hours and minutes together, so "-05:30" gives -330. Two digits allow hours up
  // to 99; the bound below accepts "+14:00" (840) and refuses "+14:01" (841).
  offset = minutes(sign * (hh * 60 + mm));
  return offset <= kLargestOffset && offset >= -kLargestOffset;
}

}  // namespace

// Checks no field. A day that the month lacks rolls over, 30 February 2023 becoming 2 March, so
// ParseRoundTrip tests the date before calling this.
LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second,
                        minutes offset) {
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  const auto wall =
      std::chrono::sys_days(date).time_since_epoch() + hours(hour) + minutes(minute) + seconds(second);
  // Wall minus offset is UTC: 00:30 at +02:00 is 22:30 on the previous day.
  return {Instant(std::chrono::duration_cast<ClockTicks>(wall - offset)), offset};
}

LocalTime EarliestTime() { return MakeLocalTime(1, 1, 1, 0, 0, 0); }

LocalTime SystemClock::Now() const {
  const auto instant = std::chrono::time_point_cast<ClockTicks>(std::chrono::system_clock::now()) + shift;
  // The offset that applies at the reported instant, so a shift across a daylight-saving change
  // reads the offset of that day.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant));
  std::tm local{};
  minutes offset(0);
  // When the conversion fails the offset stays zero and the reading is plain UTC. tm_gmtoff counts
  // seconds east of UTC, so 19800 becomes 330 minutes.
  if (localtime_r(&seconds, &local))
    offset = std::chrono::duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
  return {instant, offset};
}

const Clock& WorldClock(const World& world) {
  if (const Clock* clock = world.GetServices().clock) return *clock;
  static const SystemClock device;
  return device;
}

std::string FormatRoundTrip(const LocalTime& time) {
  const ClockTicks wall = time.WallSinceEpoch();
  // floor, not a truncating cast, keeps the time of day non-negative before 1970: one tick before
  // the epoch falls on day -1 and prints as 23:59:59.9999999.
  const auto day = std::chrono::floor<days>(wall);
  const std::chrono::year_month_day date{std::chrono::sys_days(day)};
  const ClockTicks inDay = wall - day;
  const std::int64_t ticks = inDay.count();
  const std::int64_t secondsInDay = ticks / kTicksPerSecond;
  const std::int64_t fraction = ticks % kTicksPerSecond;
  const auto offsetMinutes = time.offset.count();
  // The sign is printed separately, since dividing a negative offset would put a minus in both the
  // hour and minute fields.
  const auto absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;

  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setfill('0') << std::setw(4) << static_cast<int>(date.year()) << '-' << std::setw(2)
      << static_cast<unsigned>(date.month()) << '-' << std::setw(2) << static_cast<unsigned>(date.day())
      << 'T' << std::setw(2) << secondsInDay / 3600 << ':' << std::setw(2) << secondsInDay / 60 % 60 << ':'
      << std::setw(2) << secondsInDay % 60 << '.' << std::setw(kFractionDigits) << fraction
      << (offsetMinutes < 0 ? '-' : '+') << std::setw(2) << absOffset / 60 << ':' << std::setw(2)
      << absOffset % 60;
  return out.str();
}

std::optional<LocalTime> ParseRoundTrip(std::string_view text) {
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
  minutes offset(0);
  const bool shaped =
      ReadDigits(text, at, 4, year) && Expect(text, at, '-') && ReadDigits(text, at, 2, month) &&
      Expect(text, at, '-') && ReadDigits(text, at, 2, day) && Expect(text, at, 'T') &&
      ReadDigits(text, at, 2, hour) && Expect(text, at, ':') && ReadDigits(text, at, 2, minute) &&
      Expect(text, at, ':') && ReadDigits(text, at, 2, second) && ReadFraction(text, at, fraction) &&
      ReadOffset(text, at, offset) && at == text.size();
  if (!shaped || year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;
  LocalTime time = MakeLocalTime(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute,
                                 second, offset);
  // MakeLocalTime takes whole seconds, so the fraction is added to the instant afterwards.
  time.utc += ClockTicks(fraction);
  return time;
}

}  // namespace engine
