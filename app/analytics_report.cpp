// The analytics report: reading the event file (a small reader of flat JSON objects), counting,
// the level funnel, and the two printed forms.
#include "app/analytics_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <utility>

#include "engine/sdk/local_analytics.h"
#include "state/analytics_events.h"

namespace app {
namespace {

// ---- a reader of one flat JSON object: string and number values kept, others skipped

class JsonReader {
 public:
  // Keeps a view, not a copy, so the text must outlive the reader. The number text handed to the
  // callback points into that same memory.
  explicit JsonReader(std::string_view t) : text(t) {}

  // Calls `field(key, string value or nullopt, number text)` for each member; false when the
  // text is not exactly one JSON object.
  template <class Field>
  bool Object(Field&& field) {
    Blank();
    if (!Take('{')) return false;
    Blank();
    // An empty object is accepted here because the loop below demands a key at once. For the same
    // reason a comma before the closing brace, as in {"a":1,}, is refused.
    if (Take('}')) return End();
    for (;;) {
      std::string key;
      if (!String(key)) return false;
      Blank();
      if (!Take(':')) return false;
      Blank();
      std::string value;
      std::string_view number;
      // The kind of value decides what the callback gets: a string arrives decoded, a number as
      // its raw text. For true, false, null, an object or an array, SkipValue moves past the value
      // and the callback is not called, so such a member looks absent to the caller.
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
      Blank();
    }
  }

 private:
  // Bounds the recursion of SkipValue, so that a line of nothing but opening brackets can't
  // exhaust the stack. A member's own value is at depth 0; a value at depth 33 makes the whole
  // line fail.
  static constexpr int kMaxDepth = 32;

  // The '\0' at the end of the text matches none of the characters the parser asks for, so Take
  // and the switch in SkipValue need no bounds check of their own.
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at;
    return true;
  }
  // A carriage return counts as blank, so lines ending in CRLF still parse. A newline does not,
  // because the builder has already cut the text at newlines.
  void Blank() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
  }
  bool End() {
    Blank();
    return at == text.size();
  }
  // Moves only on a full match; near the end of the text substr gives a shorter piece, which can't
  // be equal. What follows the word is left to the caller: in "truex" the x is then neither a
  // comma nor a closing bracket, and the parse fails there.
  bool Word(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
  bool Hex4(unsigned& out) {
    if (at + 4 > text.size()) return false;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, out, 16);
    // from_chars stops quietly at the first character that is no hex digit, so the end pointer
    // must be checked too: "00g1" converts as 0 without an error but ends after two characters.
    if (error != std::errc() || end != text.data() + at + 4) return false;
    at += 4;
    return true;
  }
  // Writes one to four bytes by the size of the code point, six bits to each continuation byte.
  // For 0xE9 the second branch gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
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
  // Appends the decoded text to `out` without clearing it, so a caller that wants the value must
  // pass an empty string. SkipValue reuses one string for several calls because it never reads the
  // result.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at < text.size()) {
      const char c = text[at++];
      if (c == '"') return true;
      // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative
      // there and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= text.size()) return false;
      const char escaped = text[at++];
      // The two tables are paired by position and must stay the same length: 'n' is at index 5 in
      // kFrom, and index 5 of kTo is the newline.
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
        // A high surrogate means nothing alone, so the second escape must follow directly and lie
        // in the low range; otherwise the line is refused.
        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      AppendUtf8(out, code);
    }
    // The text ended before the closing quote, as happens when a line is cut inside a string.
    return false;
  }
  // Only gathers the characters a number may contain and does not check their order, so "1.2.3"
  // passes as one number text. Whoever needs the value has to convert it strictly, as
  // ParseEventLine does for "seq".
  bool Number(std::string_view& out) {
    const std::size_t start = at;
    if (Peek() == '-') ++at;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                                text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-'))
      ++at;
    out = text.substr(start, at - start);
    return !out.empty() && out != "-";
  }
  // Moves past one value of any type, calling itself for the contents of objects and arrays.
  // Nested members are parsed but never reported, so a "name" inside an inner object can't be
  // taken for the event's name.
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
        // The closing bracket also tells the loop which form it reads: only with '}' does a key
        // and a colon come before each value.
        const char close = Peek() == '{' ? '}' : ']';
        ++at;
        Blank();
        if (Take(close)) return true;
        for (;;) {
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

struct LevelEvent {
  state::AnimalKind kind;
  state::Map map;
  std::int32_t level;  // the funnel's row (a completion's is the level before its number)
  state::LevelStep step;
};

// A completion's number is the advanced level, so the lowest int has no level before it and is a
// name only.
std::optional<LevelEvent> ParseLevelEvent(std::string_view name) {
  const std::optional<state::LevelEventNameParts> parts = state::ParseLevelEventName(name);
  if (!parts) return std::nullopt;
  if (parts->step != state::LevelStep::Completed)
    return LevelEvent{parts->kind, parts->map, parts->number, parts->step};
  // Without this test the subtraction below would overflow a signed int, which is undefined
  // behaviour.
  if (parts->number == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  return LevelEvent{parts->kind, parts->map, parts->number - 1, parts->step};
}

struct FunnelKey {
  state::AnimalKind kind;
  state::Map map;
  std::int32_t level;
  // This order is also the order of the printed funnel, since Finish copies the rows out of a map
  // sorted by it: kind first, then map, then level.
  bool operator<(const FunnelKey& other) const {
    return std::tie(kind, map, level) < std::tie(other.kind, other.map, other.level);
  }
};

std::string_view KindName(state::AnimalKind kind) { return state::Info(kind).name; }
std::string_view MapName(state::Map map) { return map == state::Map::City ? "City" : "Village"; }

// ---- the event file

constexpr std::size_t kReadBytes = 256 * 1024;

// An open event file, closed with it; `problem` says why there is none.
struct EventFile {
  // Negative means there is nothing to close. A file that opened but failed a later check has both
  // a descriptor and a problem, so callers must test `problem`, not this.
  int fd = -1;
  std::string problem;
  EventFile() = default;
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;
  // Leaves -1 in the source, so that exactly one of the two objects closes the descriptor.
  EventFile(EventFile&& other) noexcept
      : fd(std::exchange(other.fd, -1)), problem(std::move(other.problem)) {}
  ~EventFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Opened without following a link and without waiting for a FIFO's writer, then checked to be a
// regular file: a folder, a FIFO or a device would read nothing, or without end.
EventFile OpenEventFile(const std::filesystem::path& path) {
  EventFile file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    // Saved at once, because building the message below may make calls that change errno.
    const int reason = errno;
    if (reason == ENOENT) {
      file.problem = "no event file at " + path.string() + " (no event recorded yet)";
    } else if (reason == ELOOP) {
      file.problem =
          path.string() + " is a symbolic link; the game never writes through one, so it is not read";
    } else {
      file.problem = "cannot open " + path.string() + ": " + std::strerror(reason);
    }
    return file;
  }
  struct stat info {};
  // Asks about the open descriptor rather than the path, so the file checked is the very one that
  // will be read even if the path is replaced meanwhile.
  if (::fstat(file.fd, &info) != 0) {
    file.problem = "cannot read " + path.string() + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    file.problem = path.string() + " is a directory, not an event file";
  } else if (!S_ISREG(info.st_mode)) {
    file.problem = path.string() + " is not a regular file (a FIFO, a socket or a device), so it is not read";
  } else if (::fcntl(file.fd, F_SETFL, 0) != 0) {  // back to blocking reads
    file.problem = "cannot read " + path.string() + ": " + std::strerror(errno);
  }
  return file;
}

// The result already includes its quotes; the JSON printer adds none around it.
std::string JsonString(std::string_view text) {
  std::string out;
  engine::sdk::AppendJsonString(out, text);
  return out;
}

}  // namespace

// Fills a local event and moves it to `out` only when everything is right, so `out` is untouched
// on failure. Unknown keys are ignored, a required key with a value of the wrong type counts as
// missing, and of a repeated string key the last value wins.
bool ParseEventLine(std::string_view line, EventLine& out) {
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
          // Both tests are needed: a number outside 64 bits sets the error, while "1.5" converts
          // as 1 without one but stops at the dot. Either way the line is no event.
          hasSequence = error == std::errc() && end == number.data() + number.size();
        }
      });
  // The callback runs while the object is still being read, so all four flags can be set on a line
  // whose closing brace is missing. Only `object` tells that the line was whole.
  if (!object || !hasTime || !hasRun || !hasSequence || !hasName) return false;
  out = std::move(event);
  return true;
}

// ---- the report, one line after another

// Hashes a name or run id without copying it for the look-up.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// What is gathered between two calls of Finish. Names and runs sit in hash maps for quick look-up
// on each event and are put in order only at the end; the funnel is kept sorted all along.
struct AnalyticsReportBuilder::Counting {
  std::string run;  // empty: every run
  AnalyticsReport report;
  std::map<FunnelKey, FunnelRow> funnel;
  TextMap<std::int64_t> counts;
  struct RunSeen {
    // The number of runs known before this one was added, so the values go from 0 up without gaps
    // and each serves as an index.
    std::size_t order;                     // in report.runs
    std::optional<FunnelKey> lastStarted;  // its last level start
  };
  TextMap<RunSeen> runs;  // each id kept once, here; moved into report.runs at the end

  // Finds the level's row or creates it with zero counts. The key fields are written each time
  // because a new row starts with the defaults and doesn't know its own key.
  FunnelRow& Row(const LevelEvent& level) {
    FunnelRow& at = funnel[{level.kind, level.map, level.level}];
    at.kind = level.kind, at.map = level.map, at.level = level.level;
    return at;
  }

  void Event(EventLine& event) {
    // The filter comes before any counting, so events of other runs leave no trace in the totals,
    // the names or the funnel.
    if (!run.empty() && event.run != run) return;
    auto seen = runs.find(event.run);
    if (seen == runs.end())
      seen = runs.emplace(std::move(event.run), RunSeen{runs.size(), std::nullopt}).first;
    ++report.events;
    auto counted = counts.find(event.name);
    // The name is copied here, not moved as the run id is above, because it is still compared and
    // parsed below.
    if (counted == counts.end()) counted = counts.emplace(event.name, 0).first;
    ++counted->second;
    if (event.name == state::events::kFail) {
      // The charge goes to the last started level, whatever was chosen or completed since: a run
      // that starts level 2, chooses level 3 and then fails adds a failure to level 2. The look-up
      // with at() can't miss, because the Started case creates the row before it stores the key.
      if (const std::optional<FunnelKey>& started = seen->second.lastStarted) {
        ++funnel.at(*started).failed;
      } else {
        ++report.unattributedFailures;
      }
      return;
    }
    const std::optional<LevelEvent> level = ParseLevelEvent(event.name);
    if (!level) return;
    FunnelRow& row = Row(*level);
    switch (level->step) {
      case state::LevelStep::Chosen:
        ++row.chosen;
        break;
      case state::LevelStep::Started:
        ++row.started;
        seen->second.lastStarted = FunnelKey{level->kind, level->map, level->level};
        break;
      case state::LevelStep::Completed:
        ++row.completed;
        break;
    }
  }
};

AnalyticsReportBuilder::AnalyticsReportBuilder(std::string run, std::size_t maxLine)
    : maxLineBytes(maxLine), counting(std::make_unique<Counting>()) {
  counting->run = std::move(run);
}

// Defined here and not in the header because deleting through the unique_ptr needs the full
// definition of Counting.
AnalyticsReportBuilder::~AnalyticsReportBuilder() = default;

void AnalyticsReportBuilder::Line(std::string_view line, bool complete) {
  // Blank lines are neither events nor skipped lines; they appear in no count.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
  EventLine event;
  if (!ParseEventLine(line, event)) {
    // `complete` matters only for a line that doesn't parse. A last line without its newline that
    // is still a whole event is counted like any other.
    ++(complete ? counting->report.foreignLines : counting->report.tornLines);
    return;
  }
  counting->Event(event);
}

void AnalyticsReportBuilder::Add(std::string_view piece) {
  while (!piece.empty()) {
    const std::size_t newline = piece.find('\n');
    const std::string_view part = piece.substr(0, newline);
    // Compares the length of the line so far, so the verdict doesn't depend on where the pieces
    // are cut. With a limit of 10, 6 pending bytes and 5 more make 11 and mark the line; exactly
    // 10 is still read.
    if (!oversized && pending.size() + part.size() > maxLineBytes) {
      oversized = true;
      std::string().swap(pending);  // its memory too: the next lines are short
    }
    if (newline == std::string_view::npos) {
      // Once a line is oversized nothing more of it is stored, so `pending` never holds more than
      // maxLineBytes.
      if (!oversized) pending.append(part);
      return;
    }
    if (oversized) {
      ++counting->report.oversizedLines;
    } else if (pending.empty()) {
      Line(part, true);  // the common case: a whole line inside one piece, read in place
    } else {
      pending.append(part);
      Line(pending, true);
    }
    pending.clear();
    oversized = false;
    piece.remove_prefix(newline + 1);
  }
}

AnalyticsReport AnalyticsReportBuilder::Finish() {
  if (oversized) {
    ++counting->report.oversizedLines;
  } else if (!pending.empty()) {
    Line(pending, false);
  }
  pending.clear();
  oversized = false;
  AnalyticsReport report = std::move(counting->report);
  // Sized first, because the hash map gives the runs up in no useful order and each id is put
  // directly into its own slot. Extracting the node makes its key movable; inside the map it is
  // const.
  report.runs.resize(counting->runs.size());
  while (!counting->runs.empty()) {
    auto node = counting->runs.extract(counting->runs.begin());
    report.runs[node.mapped().order] = std::move(node.key());
  }
  report.counts.insert(counting->counts.begin(), counting->counts.end());
  for (const auto& [key, counted] : counting->funnel) report.funnel.push_back(counted);
  // The builder starts over with empty counts but the same run filter, so it can be used for
  // another file.
  auto fresh = std::make_unique<Counting>();
  fresh->run = std::move(counting->run);
  counting = std::move(fresh);
  return report;
}

AnalyticsReport BuildAnalyticsReport(std::string_view text, std::string_view run) {
  AnalyticsReportBuilder builder{std::string(run)};
  builder.Add(text);
  return builder.Finish();
}

void PrintAnalyticsReport(const AnalyticsReport& report, std::ostream& out) {
  out << report.runs.size() << (report.runs.size() == 1 ? " run, " : " runs, ") << report.events
      << (report.events == 1 ? " event" : " events");
  if (report.tornLines + report.foreignLines + report.oversizedLines > 0) {
    out << " (skipped " << report.tornLines << " torn" << (report.oversizedLines > 0 ? ", " : " and ")
        << report.foreignLines << " foreign";
    if (report.oversizedLines > 0) out << " and " << report.oversizedLines << " oversized";
    out << " lines)";
  }
  out << "\n\nevents\n";
  std::vector<std::pair<std::string, std::int64_t>> counts(report.counts.begin(), report.counts.end());
  // The pairs come from a sorted map and the sort is stable, so names with equal counts stay in
  // alphabetical order.
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : counts) out << std::setw(8) << count << "  " << name << '\n';
  out << "\nlevel funnel (level: the stored level index, 0 is a map's first)\n";
  out << "kind     map      level   chosen  started  completed  failed\n";
  for (const FunnelRow& row : report.funnel) {
    // The widths follow the heading above: 9 and 9 on the left, then 5, 9, 9, 11 and 8 on the
    // right. setw lasts for one value, but left and right stay set, so std::right must come back
    // before the numbers.
    out << std::left << std::setw(9) << KindName(row.kind) << std::setw(9) << MapName(row.map) << std::right
        << std::setw(5) << row.level << std::setw(9) << row.chosen << std::setw(9) << row.started
        << std::setw(11) << row.completed << std::setw(8) << row.failed << '\n';
  }
  if (report.funnel.empty()) out << "(no level was chosen, started or completed)\n";
  if (report.unattributedFailures > 0)
    out << report.unattributedFailures << " \"fail\" events came before any level start of their run\n";
}

void PrintAnalyticsReportJson(const AnalyticsReport& report, std::ostream& out) {
  out << "{\"runs\":[";
  for (std::size_t i = 0; i < report.runs.size(); ++i) out << (i ? "," : "") << JsonString(report.runs[i]);
  out << "],\"events\":" << report.events << ",\"skipped\":{\"torn\":" << report.tornLines
      << ",\"foreign\":" << report.foreignLines << ",\"oversized\":" << report.oversizedLines
      << "},\"counts\":{";
  bool first = true;
  for (const auto& [name, count] : report.counts) {
    out << (first ? "" : ",") << JsonString(name) << ':' << count;
    first = false;
  }
  out << "},\"funnel\":[";
  for (std::size_t i = 0; i < report.funnel.size(); ++i) {
    const FunnelRow& row = report.funnel[i];
    out << (i ? "," : "") << "{\"kind\":\"" << KindName(row.kind) << "\",\"map\":\"" << MapName(row.map)
        << "\",\"level\":" << row.level << ",\"chosen\":" << row.chosen << ",\"started\":" << row.started
        << ",\"completed\":" << row.completed << ",\"failed\":" << row.failed << '}';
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
      // Takes the next argument whatever it looks like, so an id may begin with dashes. If --run
      // is given twice, the last one counts.
      run = arguments[++i];
    } else {
      err << "stomptown analytics: "
          << (arguments[i] == "--run" ? "--run wants a run id" : "unknown argument '" + arguments[i] + "'")
          << "\nusage: stomptown [--data-dir DIR] analytics [--run ID] [--json]\n";
      return 2;
    }
  }
  const EventFile file = OpenEventFile(eventFile);
  if (!file.problem.empty()) {
    err << "stomptown analytics: " << file.problem << '\n';
    return 1;
  }
  AnalyticsReportBuilder builder(run);
  std::vector<char> buffer(kReadBytes);
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer.data(), buffer.size());
    if (got == 0) break;
    // A signal interrupted the read before it got any data; nothing is lost and the read is simply
    // repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      err << "stomptown analytics: reading " << eventFile.string() << " failed: " << std::strerror(errno)
          << '\n';
      return 1;
    }
    // The view is valid only until the next read overwrites the buffer; Add copies the unfinished
    // end of the piece into `pending` before it returns.
    builder.Add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  const AnalyticsReport report = builder.Finish();
  // Only a named run must have events. Without --run, an empty file gives a report of zeros and
  // exit code 0.
  if (!run.empty() && report.events == 0) {
    err << "stomptown analytics: run '" << run << "' has no event in " << eventFile.string() << '\n';
    return 1;
  }
  if (json) {
    PrintAnalyticsReportJson(report, out);
  } else {
    // The path goes before the text form only, so that the output of --json stays a single JSON
    // object.
    out << eventFile.string() << ": ";
    PrintAnalyticsReport(report, out);
  }
  return 0;
}

}  // namespace app
