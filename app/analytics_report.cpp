// The analytics report: reading the event file (a small reader of flat JSON objects), counting,
// the level funnel, and the two printed forms.
#include "app/analytics_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "engine/sdk/local_analytics.h"

namespace app {
namespace {

// ---- a reader of one flat JSON object: string and number values kept, others skipped

class JsonReader {
 public:
  // Only a view is kept, so the characters must outlive the reader; the number texts handed to
  // `field` point into them too.
  explicit JsonReader(std::string_view t) : text(t) {}

  // Calls `field(key, string value or nullopt, number text)` for each member; false when the
  // text is not exactly one JSON object.
  template <class Field>
  bool Object(Field&& field) {
    // Members are reported as they are read, before the rest of the object is known to be good, so
    // a caller must throw away what it collected when this returns false. A repeated key is
    // reported each time it occurs.
    Blank();
    if (!Take('{')) return false;
    Blank();
    if (Take('}')) return End();
    for (;;) {
      std::string key;
      if (!String(key)) return false;
      Blank();
      if (!Take(':')) return false;
      Blank();
      std::string value;
      std::string_view number;
      if (Peek() == '"') {
        if (!String(value)) return false;
        field(key, std::optional<std::string>(std::move(value)), std::string_view());
      } else if (Number(number)) {
        field(key, std::optional<std::string>(), number);
      } else if (!SkipValue(0)) {
        return false;
      }
      Blank();
      if (Take('}')) return End();
      if (!Take(',')) return false;
      // After a comma the loop wants another key, so `{"a":1,}` fails at the closing brace.
      Blank();
    }
  }

 private:
  static constexpr int kMaxDepth = 32;

  // The end of the text reads as '\0', a character that is never passed to Take, so Take cannot
  // move `at` past the end.
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at;
    return true;
  }
  // Line feeds are not blanks here, because BuildAnalyticsReport has already cut the text at them;
  // '\r' is one, so a line that ended in CR LF still parses.
  void Blank() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
  }
  bool End() {
    Blank();
    return at == text.size();
  }
  bool Word(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
  // Exactly four hex digits must be consumed: for "12g4" from_chars stops after two, the end check
  // fails, and `at` stays where it was.
  bool Hex4(unsigned& out) {
    if (at + 4 > text.size()) return false;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, out, 16);
    if (error != std::errc() || end != text.data() + at + 4) return false;
    at += 4;
    return true;
  }
  // Writes one code point as one to four bytes, six payload bits in each byte after the first. For
  // example 0xE9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // Appends the decoded text to `out` without clearing it and leaves `at` just after the closing
  // quote. A raw control character, an unknown escape or a missing closing quote fails, and `out`
  // may then hold part of the string.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at < text.size()) {
      const char c = text[at++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= text.size()) return false;
      const char escaped = text[at++];
      // The two strings run in parallel: the character found at index i of kFrom decodes to index
      // i of kTo, so an escape must be added to both at the same place.
      static constexpr std::string_view kFrom = "\"\\/bfnrt";
      static constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
      if (const std::size_t i = kFrom.find(escaped); i != std::string_view::npos) {
        out += kTo[i];
        continue;
      }
      unsigned code = 0;
      if (escaped != 'u' || !Hex4(code)) return false;
      if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair
        unsigned low = 0;
        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      AppendUtf8(out, code);
    }
    return false;
  }
  // Takes the longest run of number characters without checking their grammar; whoever needs the
  // value parses the span, as ParseEventLine does for "seq".
  bool Number(std::string_view& out) {
    const std::size_t start = at;
    if (Peek() == '-') ++at;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                                text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-'))
      ++at;
    out = text.substr(start, at - start);
    return !out.empty() && out != "-";
  }
  // Moves past one value of any type without reporting it. The depth limit bounds the recursion,
  // so a deeply nested line is refused as not an event instead of using up the stack.
  bool SkipValue(int depth) {
    if (depth > kMaxDepth) return false;
    std::string ignored;
    std::string_view number;
    switch (Peek()) {
      case '"':
        return String(ignored);
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      case '{':
      case '[': {
        const char close = Peek() == '{' ? '}' : ']';
        ++at;
        Blank();
        if (Take(close)) return true;
        for (;;) {
          // Objects and arrays share this loop; an object only adds a key and a colon before each
          // value.
          if (close == '}') {
            if (!String(ignored)) return false;
            Blank();
            if (!Take(':')) return false;
            Blank();
          }
          if (!SkipValue(depth + 1)) return false;
          Blank();
          if (Take(close)) return true;
          if (!Take(',')) return false;
          Blank();
        }
      }
      default:
        return Number(number);
    }
  }

  std::string_view text;
  std::size_t at = 0;
};

// ---- the level-bearing event names

enum class Step { Chosen, Started, Completed };

struct FunnelPrefixes {
  int kind;
  int map;
  std::array<std::string_view, 3> byStep;  // Step order
};

// Kind (Dino, Bear, Gorilla, Tiger) and map (1 City, 2 Village) order; the names are the game's.
constexpr std::array<FunnelPrefixes, 8> kPrefixes = {{
    {0, 1, {"dino_citylv", "dinocity_gmply", "dinocity_cmp"}},
    {0, 2, {"dino_rurallv", "dinovilg_gmply", "dinovilg_cmp"}},
    {1, 1, {"bear_citylv", "bearcity_gmply", "bearcity_cmp"}},
    {1, 2, {"bear_rurallv", "bearvilg_gmply", "bearvilg_cmp"}},
    {2, 1, {"grilla_citylv", "gorllacity_gmply", "gorllacity_cmp"}},
    {2, 2, {"grilla_rurallv", "gorllavilg_gmply", "gorllavilg_cmp"}},
    {3, 1, {"tiger_citylv", "tigercity_gmply", "tigercity_cmp"}},
    {3, 2, {"tiger_rurallv", "tigervilg_gmply", "tigervil_cmp"}},
}};
// Indexed by the `kind` numbers of kPrefixes in both printers, so the two tables must change
// together.
constexpr std::array<std::string_view, 4> kKindNames = {"Dino", "Bear", "Gorilla", "Tiger"};
constexpr std::string_view kFailEvent = "fail";

struct LevelEvent {
  int kind, map, level;
  Step step;
};

// The prefix and the level of a level-bearing name: the prefix, then a decimal value with an
// optional "-" and no leading zeros.
std::optional<LevelEvent> ParseLevelEvent(std::string_view name) {
  for (const FunnelPrefixes& row : kPrefixes) {
    for (std::size_t step = 0; step < row.byStep.size(); ++step) {
      const std::string_view prefix = row.byStep[step];
      if (!name.starts_with(prefix)) continue;
      const std::string_view digits = name.substr(prefix.size());
      int value = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // An empty rest, trailing text or a value too large for int is no level. The name then falls
      // through the remaining prefixes and is still counted as an event, just not in the funnel.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) continue;
      if (std::to_string(value) != digits) continue;  // "03", "+3"
      // The column index becomes the Step, so byStep and the enum must keep the same order.
      // "dinocity_cmp4" matches column 2 of the first row and gives kind 0, map 1, level 4,
      // Completed.
      return LevelEvent{row.kind, row.map, value, static_cast<Step>(step)};
    }
  }
  return std::nullopt;
}

struct FunnelKey {
  int kind, map, level;
  // This order is also the row order of the report, since BuildAnalyticsReport copies its map out
  // in key order.
  bool operator<(const FunnelKey& other) const {
    return std::tie(kind, map, level) < std::tie(other.kind, other.map, other.level);
  }
};

std::string_view MapName(int map) { return map == 1 ? "City" : "Village"; }

// The JSON printer puts no quotes around the result, so it relies on AppendJsonString to write
// them along with the escapes.
std::string JsonString(std::string_view text) {
  std::string out;
  engine::sdk::AppendJsonString(out, text);
  return out;
}

}  // namespace

bool ParseEventLine(std::string_view line, EventLine& out) {
  // Filled locally and moved to `out` only at the end, so a refused line leaves `out` untouched.
  // The keys may come in any order and unknown ones are ignored; a known key with the wrong type
  // of value counts as absent.
  EventLine event;
  bool hasTime = false, hasRun = false, hasSequence = false, hasName = false;
  JsonReader reader(line);
  const bool object =
      reader.Object([&](const std::string& key, std::optional<std::string> text, std::string_view number) {
        if (key == "time" && text) event.time = std::move(*text), hasTime = true;
        if (key == "run" && text) event.run = std::move(*text), hasRun = true;
        if (key == "name" && text) event.name = std::move(*text), hasName = true;
        if (key == "seq" && !number.empty()) {
          const auto [end, error] =
              std::from_chars(number.data(), number.data() + number.size(), event.sequence);
          // The whole number text must be consumed and fit 64 bits, so 12.5 or 1e3 is no sequence
          // number and the line is refused.
          hasSequence = error == std::errc() && end == number.data() + number.size();
        }
      });
  if (!object || !hasTime || !hasRun || !hasSequence || !hasName) return false;
  out = std::move(event);
  return true;
}

// Makes one pass over the text in file order, which matters because a "fail" is charged to the
// start seen before it. Every string is copied into the report, so `text` need not outlive the
// call.
AnalyticsReport BuildAnalyticsReport(std::string_view text, std::string_view run) {
  AnalyticsReport report;
  std::map<FunnelKey, FunnelRow> funnel;
  std::unordered_map<std::string, std::optional<FunnelKey>> lastStarted;  // by run
  const auto row = [&](const FunnelKey& key) -> FunnelRow& {
    FunnelRow& at = funnel[key];
    // A new row starts with default numbers, so the key is written into it each time; the printers
    // see only the row, not the key.
    at.kind = key.kind, at.map = key.map, at.level = key.level;
    return at;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const bool complete = newline != std::string_view::npos;
    const std::string_view line = text.substr(start, (complete ? newline : text.size()) - start);
    start = complete ? newline + 1 : text.size();
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    EventLine event;
    if (!ParseEventLine(line, event)) {
      // Only the last line can lack its newline, so at most one line is torn. If that line parses
      // all the same, it counts as a normal event.
      ++(complete ? report.foreignLines : report.tornLines);
      continue;
    }
    // The filter comes after parsing, because the run is known only then; skipped lines are
    // therefore counted for the whole file even when one run is asked for.
    if (!run.empty() && event.run != run) continue;
    if (std::find(report.runs.begin(), report.runs.end(), event.run) == report.runs.end())
      report.runs.push_back(event.run);
    ++report.events;
    ++report.counts[event.name];
    if (event.name == kFailEvent) {
      // Kept per run, so runs whose lines interleave do not take each other's failures. Neither a
      // failure nor a completion clears the entry: after "dinocity_gmply3", two "fail" events both
      // count for level 3.
      const auto& started = lastStarted[event.run];
      if (started) {
        ++row(*started).failed;
      } else {
        ++report.unattributedFailures;
      }
      continue;
    }
    const std::optional<LevelEvent> level = ParseLevelEvent(event.name);
    if (!level) continue;
    switch (level->step) {
      case Step::Chosen:
        ++row({level->kind, level->map, level->level}).chosen;
        break;
      case Step::Started:
        ++row({level->kind, level->map, level->level}).started;
        lastStarted[event.run] = FunnelKey{level->kind, level->map, level->level};
        break;
      case Step::Completed:  // carries the advanced level
        // Taking one off puts "dinocity_cmp4" in the row that "dinocity_gmply3" opened, so starts
        // and completions of a level line up.
        ++row({level->kind, level->map, level->level - 1}).completed;
        break;
    }
  }
  for (const auto& [key, counted] : funnel) report.funnel.push_back(counted);
  return report;
}

void PrintAnalyticsReport(const AnalyticsReport& report, std::ostream& out) {
  out << report.runs.size() << (report.runs.size() == 1 ? " run, " : " runs, ") << report.events
      << (report.events == 1 ? " event" : " events");
  if (report.tornLines + report.foreignLines > 0)
    out << " (skipped " << report.tornLines << " torn and " << report.foreignLines << " foreign lines)";
  out << "\n\nevents\n";
  std::vector<std::pair<std::string, std::int64_t>> counts(report.counts.begin(), report.counts.end());
  // The map hands the names over in alphabetical order and the stable sort keeps that order among
  // equal counts, so the same file always prints the same list.
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : counts) out << std::setw(8) << count << "  " << name << '\n';
  out << "\nlevel funnel (level: the stored level index, 0 is a map's first)\n";
  out << "kind     map      level   chosen  started  completed  failed\n";
  for (const FunnelRow& row : report.funnel) {
    // The widths match the header line above, so change both together. setw lasts for one item but
    // left and right persist, hence the switch back to right before the numbers.
    out << std::left << std::setw(9) << kKindNames[static_cast<std::size_t>(row.kind)] << std::setw(9)
        << MapName(row.map) << std::right << std::setw(5) << row.level << std::setw(9) << row.chosen
        << std::setw(9) << row.started << std::setw(11) << row.completed << std::setw(8) << row.failed
        << '\n';
  }
  if (report.funnel.empty()) out << "(no level was chosen, started or completed)\n";
  if (report.unattributedFailures > 0)
    out << report.unattributedFailures << " \"fail\" events came before any level start of their run\n";
}

void PrintAnalyticsReportJson(const AnalyticsReport& report, std::ostream& out) {
  out << "{\"runs\":[";
  for (std::size_t i = 0; i < report.runs.size(); ++i) out << (i ? "," : "") << JsonString(report.runs[i]);
  out << "],\"events\":" << report.events << ",\"skipped\":{\"torn\":" << report.tornLines
      << ",\"foreign\":" << report.foreignLines << "},\"counts\":{";
  bool first = true;
  // Goes in name order, unlike the printed table, which sorts by count.
  for (const auto& [name, count] : report.counts) {
    out << (first ? "" : ",") << JsonString(name) << ':' << count;
    first = false;
  }
  out << "},\"funnel\":[";
  for (std::size_t i = 0; i < report.funnel.size(); ++i) {
    const FunnelRow& row = report.funnel[i];
    out << (i ? "," : "") << "{\"kind\":\"" << kKindNames[static_cast<std::size_t>(row.kind)]
        << "\",\"map\":\"" << MapName(row.map) << "\",\"level\":" << row.level << ",\"chosen\":" << row.chosen
        << ",\"started\":" << row.started << ",\"completed\":" << row.completed
        << ",\"failed\":" << row.failed << '}';
  }
  out << "],\"unattributedFailures\":" << report.unattributedFailures << "}\n";
}

int RunAnalyticsCommand(const std::filesystem::path& eventFile, const std::vector<std::string>& arguments,
                        std::ostream& out, std::ostream& err) {
  std::string run;
  bool json = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--json") {
      json = true;
    } else if (arguments[i] == "--run" && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
      // Steps over the id so that the loop does not read it as an argument; if --run is repeated,
      // the last id wins.
      run = arguments[++i];
    } else {
      // A --run at the end or with an empty id also lands here: an empty run means every run to
      // BuildAnalyticsReport, so it cannot stand for an id.
      err << "stomptown analytics: "
          << (arguments[i] == "--run" ? "--run wants a run id" : "unknown argument '" + arguments[i] + "'")
          << "\nusage: stomptown [--data-dir DIR] analytics [--run ID] [--json]\n";
      return 2;
    }
  }
  std::ifstream in(eventFile, std::ios::binary);
  if (!in) {
    err << "stomptown analytics: no event file at " << eventFile.string() << " (no event recorded yet)\n";
    return 1;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which without --run still gives a report of 0 runs and
  // exit code 0.
  text << in.rdbuf();
  const AnalyticsReport report = BuildAnalyticsReport(text.str(), run);
  if (!run.empty() && report.events == 0) {
    err << "stomptown analytics: run '" << run << "' has no event in " << eventFile.string() << '\n';
    return 1;
  }
  if (json) {
    PrintAnalyticsReportJson(report, out);
  } else {
    // The path goes before the text form only; in front of the JSON it would spoil the single
    // object.
    out << eventFile.string() << ": ";
    PrintAnalyticsReport(report, out);
  }
  return 0;
}

}  // namespace app
