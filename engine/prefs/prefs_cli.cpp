#include "engine/prefs/prefs_cli.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::prefs {
namespace {

constexpr int kDone = 0;
constexpr int kAbsent = 1;
constexpr int kUsage = 2;

constexpr std::string_view kUsageText =
    "usage: prefs list\n"
    "       prefs get KEY\n"
    "       prefs set KEY VALUE       (VALUE: a 32-bit signed decimal integer)\n"
    "       prefs set-text KEY TEXT\n"
    "       prefs delete KEY\n";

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
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

void Print(std::ostream& out, const Value& value) {
  std::visit([&out](const auto& shown) { out << shown; }, value);
}

int List(Io io) {
  for (const Entry& entry : io.store.List()) {
    io.out << entry.key << '\t';
    Print(io.out, entry.value);
    io.out << '\n';
  }
  return kDone;
}

int Get(Io io) {
  const std::string& key = io.operands[0];
  for (const Entry& entry : io.store.List()) {
    if (entry.key != key) continue;
    Print(io.out, entry.value);
    io.out << '\n';
    return kDone;
  }
  io.err << "prefs: no key \"" << key << "\"\n";
  return kAbsent;
}

int Set(Io io) {
  const std::optional<std::int32_t> value = ParseInt(io.operands[1]);
  if (!value) {
    io.err << "prefs: \"" << io.operands[1] << "\" is not a 32-bit signed decimal integer\n";
    return Usage(io.err);
  }
  io.store.SetInt(io.operands[0], *value);
  return kDone;
}

int SetText(Io io) {
  io.store.SetString(io.operands[0], io.operands[1]);
  return kDone;
}

int Delete(Io io) {
  io.store.DeleteKey(io.operands[0]);
  return kDone;
}

struct Command {
  std::string_view name;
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
    if (args.size() - 1 != command.operandCount) return Usage(err);
    return command.run(Io{store, args.subspan(1), out, err});
  }
  err << "prefs: unknown command \"" << args[0] << "\"\n";
  return Usage(err);
}

}  // namespace engine::prefs
