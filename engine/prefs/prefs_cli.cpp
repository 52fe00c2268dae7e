/*
 * Runs one `prefs` command against a store the caller has already opened. RunPrefsCommand looks
 * the first word up in kCommands, checks the operand count and passes the store, operands and
 * streams to the handler as an Io. Handlers index their operands without checking, so the counts
 * in the table must cover what they read. A command that changes the store returns through Saved,
 * which turns a refused write into an exit code.
 */
#include "engine/prefs/prefs_cli.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace engine::prefs {
namespace {

constexpr int kDone = 0;
constexpr int kAbsentOrUnsaved = 1;
constexpr int kUsage = 2;

constexpr std::string_view kUsageText =
    "usage: prefs list\n"
    "       prefs get KEY\n"
    "       prefs set KEY VALUE       (VALUE: a 32-bit signed decimal integer)\n"
    "       prefs set-text KEY TEXT\n"
    "       prefs delete KEY\n"
    "list prints one KEY<TAB>VALUE line per key; in keys and texts a backslash, a tab, a newline\n"
    "and every other control character are escaped (\\\\ \\t \\n \\r, else \\xHH), so one line is one key.\n"
    "Exit codes: 0 done, 1 the key is absent or the change could not be saved, 2 bad usage.\n";

struct Io {
  PreferenceStore& store;
  std::span<const std::string> operands;
  std::ostream& out;
  std::ostream& err;
};

int Usage(std::ostream& err) {
  err << kUsageText;
  return kUsage;
}

// The whole text, an optional '-' then digits, within int32; nothing else.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no space and takes no '+'. 2147483648 comes back as a range error; "12x"
  // yields 12 but stops at the 'x', which the test of stop against end rejects.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

void Print(std::ostream& out, const Value& value) {
  std::visit([&out](const auto& shown) { out << shown; }, value);
}

// A key or text of `list` with nothing in it that could end its field or its line, or fake one.
std::string Escaped(std::string_view text) {
  static constexpr std::pair<char, std::string_view> kNamed[] = {
      {'\\', "\\\\"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Unsigned, because where char is signed a byte such as 0xC3 would be negative and pass the <
    // 0x20 test; as it is, UTF-8 text goes through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    const auto* named =
        std::find_if(std::begin(kNamed), std::end(kNamed), [c](const auto& e) { return e.first == c; });
    if (named != std::end(kNamed)) {
      shown += named->second;
    } else if (byte < 0x20 || byte == 0x7f) {
      // High four bits first: byte 0x1b becomes \x1b.
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      shown += c;
    }
  }
  return shown;
}

int List(Io io) {
  for (const Entry& entry : io.store.List()) {
    io.out << Escaped(entry.key) << '\t';
    if (const auto* text = std::get_if<std::string>(&entry.value)) {
      io.out << Escaped(*text);
    } else {
      Print(io.out, entry.value);
    }
    io.out << '\n';
  }
  return kDone;
}

// Every change is written through; a refusal of the disk is this command's failure.
int Saved(Io io) {
  // Flush writes again whatever is still unsaved, so the exit code reflects the disk and not just
  // the values in memory.
  if (io.store.Flush()) return kDone;
  io.err << "prefs: the change could not be saved: " << io.store.UnsavedReason() << '\n';
  return kAbsentOrUnsaved;
}

int Get(Io io) {
  const std::string& key = io.operands[0];
  // Searches the entries because GetInt and GetString read an absent key as 0 or "" and need its
  // type known beforehand.
  for (const Entry& entry : io.store.List()) {
    if (entry.key != key) continue;
    Print(io.out, entry.value);
    io.out << '\n';
    return kDone;
  }
  io.err << "prefs: no key \"" << Escaped(key) << "\"\n";
  return kAbsentOrUnsaved;
}

int Set(Io io) {
  // Parsed before the store is touched, so a bad number leaves the old value in place.
  const std::optional<std::int32_t> value = ParseInt(io.operands[1]);
  if (!value) {
    io.err << "prefs: \"" << io.operands[1] << "\" is not a 32-bit signed decimal integer\n";
    return Usage(io.err);
  }
  io.store.SetInt(io.operands[0], *value);
  return Saved(io);
}

int SetText(Io io) {
  io.store.SetString(io.operands[0], io.operands[1]);
  return Saved(io);
}

int Delete(Io io) {
  io.store.DeleteKey(io.operands[0]);
  return Saved(io);
}

struct Command {
  std::string_view name;
  // Words after the command name, which is not counted.
  std::size_t operandCount;
  int (*run)(Io);
};

constexpr Command kCommands[] = {
    {"list", 0, List}, {"get", 1, Get}, {"set", 2, Set}, {"set-text", 2, SetText}, {"delete", 1, Delete},
};

}  // namespace

int RunPrefsCommand(PreferenceStore& store, std::span<const std::string> args, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err);
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    // args[0] is the command itself: {"set", "volume", "5"} has size 3 and so 2 operands.
    if (args.size() - 1 != command.operandCount) return Usage(err);
    return command.run(Io{store, args.subspan(1), out, err});
  }
  err << "prefs: unknown command \"" << args[0] << "\"\n";
  return Usage(err);
}

}  // namespace engine::prefs
