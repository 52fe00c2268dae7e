// app/analytics_report: `stomptown analytics [--run ID] [--json]`, the report of the data
// folder's event file (docs/analytics-events.md).
//
// Contract
// - Reads the whole file; a line that is not an event of the file's format (a foreign line), and
//   a last line cut short by a crash (a torn line), are skipped and counted, never fatal.
// - Prints the number of runs and events, the count of each event name (most frequent first),
//   and the level funnel: per kind, map and level, how often it was chosen, started, completed
//   and failed. Levels are the stored level index (0 is a map's first level). A completion event
//   carries the advanced index, so "dinocity_cmp4" counts as a completion of level 3; "fail"
//   carries no level and counts for the level the same run started last (else as unattributed).
// - --run ID keeps only that run's events; --json prints the same report as one JSON object.
// - Exit code: 0 with a report, 1 when the file cannot be read or the run has no event, 2 for a
//   bad argument.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  int kind = 0;  // state::AnimalKind order
  int map = 1;   // state::Map number
  int level = 0;
  int chosen = 0, started = 0, completed = 0, failed = 0;
};

struct AnalyticsReport {
  std::vector<std::string> runs;  // in the order they first appear
  std::int64_t events = 0;
  std::int64_t tornLines = 0;
  std::int64_t foreignLines = 0;
  std::map<std::string, std::int64_t> counts;
  std::vector<FunnelRow> funnel;  // kind, map, level order; rows with something only
  std::int64_t unattributedFailures = 0;
};

// The report of the file's text; `run` empty: every run.
AnalyticsReport BuildAnalyticsReport(std::string_view fileText, std::string_view run = {});
void PrintAnalyticsReport(const AnalyticsReport& report, std::ostream& out);
void PrintAnalyticsReportJson(const AnalyticsReport& report, std::ostream& out);

// The whole command; returns the exit code.
int RunAnalyticsCommand(const std::filesystem::path& eventFile, const std::vector<std::string>& arguments,
                        std::ostream& out, std::ostream& err);

}  // namespace app
