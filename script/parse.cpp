/*
 * Turns a script's text into a list of commands and a list of error messages, and runs nothing.
 * ParseFile reads the file within a size limit and hands the text to Parse, which splits each line
 * into words and picks a checker by the first one. The checker tests the arguments and returns
 * either a command or a message. A bad line adds its error and parsing goes on, so one pass
 * reports the bad lines together; callers must look at the errors before using the commands.
 */
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/sdk/local_settings.h"
#include "script/script.h"

namespace script {
namespace {

// `words` and `starts` run in parallel, one start for each word. `text` keeps the original
// spacing, which the words alone have lost.
struct Line {
  std::vector<std::string> words;
  std::vector<std::size_t> starts;  // where each word begins in `text`
  std::string text;
};

// Only spaces and tabs separate words, and no empty word is ever stored. "wait  5" with two spaces
// gives the words "wait" and "5" with the starts 0 and 6.
Line Split(std::string_view text) {
  Line line{{}, {}, std::string(text)};
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // Trailing blanks end here; without this test they would add an empty word.
    if (at == text.size()) break;
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    line.words.emplace_back(text.substr(start, at - start));
    line.starts.push_back(start);
  }
  return line;
}

// The line from word `index` on, trailing blanks dropped.
std::string RestFrom(const Line& line, std::size_t index) {
  if (index >= line.words.size()) return "";
  // Cut from the original text, so inner spacing survives: from index 3, "expect text Title Hello
  // world " gives "Hello  world". An index past the last word gives an empty string.
  std::string rest = line.text.substr(line.starts[index]);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

// Both limits are inclusive, and `out` is written only on success.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
  std::string_view digits = text;
  // std::from_chars does not accept a leading plus, which "clock +HOURS" needs.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end test refuses text with a tail, such as "5s". The finite test is needed because
  // from_chars reads "inf" and "nan", and a NaN would slip through both range comparisons.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

std::string Decimal(double value) {
  std::ostringstream text;
  // The default precision of 6 would print the frame limit as 1e+07; with 12 it reads 10000000.
  text.precision(12);
  text << value;
  return text.str();
}

// The command has meaning only while `error` is empty.
struct Checked {
  Command command;
  std::string error;  // empty when the line is good
};

using Checker = Checked (*)(const Line&);

Checked Fail(std::string message) { return {{}, std::move(message)}; }

// `count` leaves out the command word itself. The arguments are stored as text; the number and the
// line stay 0 until WantNumber and Parse fill them in.
Checked WantCount(const Line& line, std::size_t count, Op op, const char* usage) {
  if (line.words.size() != count + 1) return Fail(std::string("usage: ") + usage);
  return {{op, 0, {line.words.begin() + 1, line.words.end()}, 0}, ""};
}

// `index` is both the number's position and the required argument count, so the number must be the
// last word. "steer Player 3" keeps the words "Player" and "3" and also sets the number to 3.
Checked WantNumber(const Line& line, Op op, double low, double high, const char* usage,
                   std::size_t index = 1) {
  Checked checked = WantCount(line, index, op, usage);
  if (!checked.error.empty()) return checked;
  const std::string& text = line.words[index];
  if (!ParseNumber(text, low, high, checked.command.number)) {
    return Fail("'" + text + "' is not a number from " + Decimal(low) + " to " + Decimal(high) +
                " (usage: " + usage + ")");
  }
  return checked;
}

// The match is exact and case-sensitive: "press Pause" passes, "press pause" does not.
Checked WantOneOf(const Line& line, Op op, std::initializer_list<const char*> choices, const char* usage) {
  Checked checked = WantCount(line, 1, op, usage);
  if (!checked.error.empty()) return checked;
  for (const char* choice : choices)
    if (line.words[1] == choice) return checked;
  return Fail("'" + line.words[1] + "' is not one of the choices (usage: " + usage + ")");
}

Checked CheckClick(const Line& line) { return WantCount(line, 1, Op::Click, "click PATH"); }
Checked CheckPress(const Line& line) {
  return WantOneOf(line, Op::Press, {"Attack", "Pause"}, "press Attack|Pause");
}
Checked CheckAxis(const Line& line) {
  const char* usage = "axis Horizontal|Vertical VALUE";
  // The count is tested here, before WantNumber tests it again, because the next check already
  // reads the second word.
  if (line.words.size() != 3) return Fail(std::string("usage: ") + usage);
  if (line.words[1] != "Horizontal" && line.words[1] != "Vertical")
    return Fail("'" + line.words[1] + "' is not an axis (usage: " + usage + ")");
  return WantNumber(line, Op::Axis, -1, 1, usage, 2);
}
Checked CheckWait(const Line& line) { return WantNumber(line, Op::Wait, 0, 86400, "wait SECONDS"); }
Checked CheckFrames(const Line& line) { return WantNumber(line, Op::Frames, 0, 1e7, "frames N"); }
Checked CheckClock(const Line& line) {
  // 366 days in hours, so a move of up to 8784 hours either way is accepted.
  Checked checked = WantNumber(line, Op::Clock, -24 * 366, 24 * 366, "clock +HOURS");
  // Comes after the number check, so text that is no number gets that message first. "clock 5" is
  // refused with the hint to write '+5'.
  if (checked.error.empty() && line.words[1].front() != '+' && line.words[1].front() != '-')
    return Fail("a clock move has a sign: '+" + line.words[1] + "' (usage: clock +HOURS)");
  return checked;
}
Checked CheckApp(const Line& line) {
  return WantOneOf(line, Op::App, {"pause", "resume"}, "app pause|resume");
}
Checked CheckAds(const Line& line) {
  if (line.words.size() < 2) return Fail("usage: ads KEY=VALUE...");
  std::string list;
  // The settings parser takes one comma-separated list: "ads a=1 b=2" becomes "a=1,b=2", which is
  // also the command's only argument.
  for (std::size_t i = 1; i < line.words.size(); ++i) list += (i > 1 ? "," : "") + line.words[i];
  // Filled only to test the list and then dropped; the command carries the text, not the parsed
  // settings.
  engine::sdk::LocalAdsSettings probe;
  if (std::string error = engine::sdk::ParseAdsSettings(list, probe); !error.empty()) return Fail(error);
  return {{Op::Ads, 0, {list}, 0}, ""};
}
Checked CheckPlay(const Line& line) { return WantNumber(line, Op::Play, 0, 86400, "play SECONDS"); }
Checked CheckSteer(const Line& line) {
  return WantNumber(line, Op::Steer, 0, 86400, "steer PATH SECONDS", 2);
}
Checked CheckDump(const Line& line) { return WantOneOf(line, Op::DumpPrefs, {"prefs"}, "dump prefs"); }

// expect event NAME [COUNT]: a count is a whole number.
Checked CheckExpectEvent(const Line& line) {
  const char* usage = "expect event NAME [COUNT]";
  if (line.words.size() != 3 && line.words.size() != 4) return Fail(std::string("usage: ") + usage);
  // The count's text stays in the words beside the name, so an absent count can be told from a
  // count of 0, although the number is 0 in both.
  Command command{Op::ExpectEvent, 0, {line.words.begin() + 2, line.words.end()}, 0};
  if (line.words.size() == 4) {
    const std::string& text = line.words[3];
    // The number is compared with its floor only after it has parsed. This refuses 2.5 but accepts
    // 1e3 as 1000.
    if (!ParseNumber(text, 0, 1e6, command.number) || command.number != std::floor(command.number))
      return Fail("'" + text + "' is not a count from 0 to 1000000 (usage: " + usage + ")");
  }
  return {command, ""};
}

Checked CheckExpect(const Line& line) {
  // A bare "expect" leaves this empty, matches no case and ends in the last error, which lists the
  // choices.
  const std::string what = line.words.size() > 1 ? line.words[1] : "";
  auto rest = [&](Op op, const char* usage, std::size_t fixed) -> Checked {
    // `fixed` words after "expect WHAT", then the rest of the line as one argument.
    if (line.words.size() < 2 + fixed + 1) return Fail(std::string("usage: ") + usage);
    Command command{op, 0, {line.words.begin() + 2, line.words.begin() + 2 + static_cast<long>(fixed)}, 0};
    // The free text is one argument however many words it has: "expect text Title Hello  world"
    // gives "Title" and "Hello  world". The length test above guarantees at least one word of it.
    command.words.push_back(RestFrom(line, 2 + fixed));
    return {command, ""};
  };
  auto exact = [&](Op op, const char* usage, std::size_t count) -> Checked {
    if (line.words.size() != 2 + count) return Fail(std::string("usage: ") + usage);
    return {{op, 0, {line.words.begin() + 2, line.words.end()}, 0}, ""};
  };
  if (what == "pref") {
    Checked checked = exact(Op::ExpectPref, "expect pref KEY VALUE", 2);
    return checked;
  }
  if (what == "active") return exact(Op::ExpectActive, "expect active PATH", 1);
  if (what == "inactive") return exact(Op::ExpectInactive, "expect inactive PATH", 1);
  if (what == "text") return rest(Op::ExpectText, "expect text PATH TEXT", 1);
  if (what == "scene") return exact(Op::ExpectScene, "expect scene NAME", 1);
  // Has its own checker because its last argument is optional, which `exact` cannot express.
  if (what == "event") return CheckExpectEvent(line);
  if (what == "log") return rest(Op::ExpectLog, "expect log TEXT", 0);
  return Fail("expect what? '" + what + "' (pref, active, inactive, text, scene, event or log)");
}

// Built once, on the first call. A new command needs its checker entered here, or Parse reports it
// as unknown.
const std::unordered_map<std::string, Checker>& Checkers() {
  static const std::unordered_map<std::string, Checker> checkers = {
      {"click", &CheckClick},   {"press", &CheckPress}, {"axis", &CheckAxis}, {"wait", &CheckWait},
      {"frames", &CheckFrames}, {"clock", &CheckClock}, {"app", &CheckApp},   {"ads", &CheckAds},
      {"expect", &CheckExpect}, {"dump", &CheckDump},   {"play", &CheckPlay}, {"steer", &CheckSteer},
  };
  return checkers;
}

}  // namespace

Script Parse(std::string_view text, std::string file) {
  Script parsed{std::move(file), {}, {}};
  int number = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline ends with the text; the tests of `end` against the size stop
    // the loop after it.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers match those of a text
    // editor, from 1.
    ++number;
    // Split does not treat a carriage return as a blank, so with Windows line ends it would stick
    // to the last word and "app resume" would fail.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const Line line = Split(raw);
    // Only a '#' that begins the first word makes a comment; later in the line it belongs to an
    // argument.
    if (line.words.empty() || line.words.front().front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    const std::string where = parsed.file + ":" + std::to_string(number) + ": ";
    const auto found = Checkers().find(line.words.front());
    if (found == Checkers().end()) {
      parsed.errors.push_back(where + "unknown command '" + line.words.front() + "'");
    } else if (Checked checked = found->second(line); !checked.error.empty()) {
      parsed.errors.push_back(where + checked.error);
    } else {
      checked.command.line = number;
      parsed.commands.push_back(std::move(checked.command));
    }
    if (end == text.size()) break;
  }
  return parsed;
}

Script ParseFile(const std::string& path) {
  // A refusal has the same form as a failed parse, with no commands and one error, so callers need
  // no separate case for it.
  const auto refused = [&](const std::string& why) { return Script{path, {}, {path + ": " + why}}; };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return refused("cannot be read: " + error.message());
  if (std::filesystem::is_directory(status)) return refused("is a directory; a script is a text file");
  // A FIFO or a device would be read without end, or block until some other program writes.
  if (!std::filesystem::is_regular_file(status))
    return refused("is not a regular file (a FIFO, a socket or a device); a script is a text file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refused("cannot be read");
  // One byte more than the limit: if it gets filled the file is too large, and no more of it has
  // to be read to know that.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail bits, which is normal here; only the bad
  // bit means a read error.
  if (in.bad()) return refused("cannot be read");
  // Cuts the buffer to the bytes really read, or the zero filling would be parsed as script text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes)
    return refused("is larger than " + std::to_string(kMaxScriptBytes / 1024) +
                   " KB, more than a script can be");
  return Parse(text, path);
}

// Gives the same "file:line" form that begins the messages from Parse.
std::string Where(const Script& script, const Command& command) {
  return script.file + ":" + std::to_string(command.line);
}

}  // namespace script
