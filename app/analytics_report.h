// app/analytics_report: `stomptown analytics [--run ID] [--json]`, the report of the data
// folder's event file (docs/analytics-events.md).
//
// Contract
// - One pass over the file in fixed-size reads. Memory grows with what the report prints (the
//   distinct runs, event names and levels), never with the file's size or a line's length.
// - A line that is not an event of the file's format (a foreign line), a last line cut short by a
//   crash (a torn line) and a line longer than kMaxEventLineBytes (an oversized line, skipped
//   unread) are skipped and counted, never fatal.
// - Prints the number of runs and events, the count of each event name (most frequent first),
//   and the level funnel: per kind, map and level, how often it was chosen, started, completed
//   and failed. Levels are the stored level index (0 is a map's first level). A completion event
//   carries the advanced index, so "dinocity_cmp4" counts as a completion of level 3; "fail"
//   carries no level and counts for the level the same run started last (else as unattributed).
//   A level-bearing name whose number is not a 32-bit level (or a completion of one below the
//   lowest) is counted as a name only.
// - --run ID keeps only that run's events; --json prints the same report as one JSON object.
// - The event file must be a regular file, not followed through a symbolic link (the game never
//   writes through one): a folder, a FIFO, a device or a link is refused with the reason.
// - Exit code: 0 with a report, 1 when the file cannot be read or the run has no event, 2 for a
//   bad argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/progress.h"

namespace app {

struct EventLine {
  std::string time;
  std::string run;
  std::int64_t sequence = 0;
  std::string name;
};

// One line of the file (without its newline) as an event; false when it is not one.
bool ParseEventLine(std::string_view line, EventLine& out);

struct FunnelRow {
  state::AnimalKind kind = state::AnimalKind::Dino;
  state::Map map = state::Map::City;
  int level = 0;
  std::int64_t chosen = 0, started = 0, completed = 0, failed = 0;
  bool operator==(const FunnelRow&) const = default;
};

struct AnalyticsReport {
  std::vector<std::string> runs;  // in the order they first appear
  std::int64_t events = 0;
  std::int64_t tornLines = 0;
  std::int64_t foreignLines = 0;
  std::int64_t oversizedLines = 0;
  std::map<std::string, std::int64_t> counts;
  std::vector<FunnelRow> funnel;  // kind, map, level order; rows with something only
  std::int64_t unattributedFailures = 0;
  bool operator==(const AnalyticsReport&) const = default;
};

// Far longer than any line the game writes (an event name is a short text set in a scene).
inline constexpr std::size_t kMaxEventLineBytes = 64 * 1024;

// The report of a file handed over in pieces of any size, cut anywhere: the same report whatever
// the cuts. `run` empty: every run.
class AnalyticsReportBuilder {
 public:
  explicit AnalyticsReportBuilder(std::string run = {}, std::size_t maxLineBytes = kMaxEventLineBytes);
  AnalyticsReportBuilder(const AnalyticsReportBuilder&) = delete;
  AnalyticsReportBuilder& operator=(const AnalyticsReportBuilder&) = delete;
  ~AnalyticsReportBuilder();

  void Add(std::string_view piece);
  // The end of the file: a line left without its newline is torn.
  AnalyticsReport Finish();

 private:
  struct Counting;
  void Line(std::string_view line, bool complete);

  const std::size_t maxLineBytes;
  std::string pending;     // the start of a line that the next piece goes on with
  bool oversized = false;  // the line being read is past maxLineBytes: skipped to its newline
  std::unique_ptr<Counting> counting;
};

// The report of the whole text of a file; `run` empty: every run.
AnalyticsReport BuildAnalyticsReport(std::string_view fileText, std::string_view run = {});
void PrintAnalyticsReport(const AnalyticsReport& report, std::ostream& out);
void PrintAnalyticsReportJson(const AnalyticsReport& report, std::ostream& out);

// The whole command; returns the exit code.
int RunAnalyticsCommand(const std::filesystem::path& eventFile, const std::vector<std::string>& arguments,
                        std::ostream& out, std::ostream& err);

}  // namespace app
