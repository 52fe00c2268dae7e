/*
 * Turns the words of the command line into an Options value, or into an error text for the caller
 * to print. A table maps each flag's exact spelling to whether it takes a value and to a function
 * that checks and stores it. ParseOptions walks the words from left to right through that table
 * and stops at the first refusal; a subcommand word ends the walk too. Rules between flags are
 * checked after the walk, so the order of flags doesn't matter to them. Throughout, an empty error
 * string means success.
 */
#include "app/options.h"

#include <charconv>
#include <functional>
#include <unordered_map>

namespace app {
namespace {

// The whole text must be one decimal number within low and high, both included. std::from_chars
// takes no leading space or plus sign and ignores the locale; it reports an error for empty text
// and for a number beyond 64 bits. `out` is written only on success, which IntoIntField relies on.
bool ParseInteger(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12x" parses as 12 but stops at the x, so it fails.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// A century either way: the clock's text form holds four-digit years.
constexpr std::int64_t kLargestClockOffsetHours = 24 * 366 * 100;

// When takesValue is false the word after the flag is left for the next turn of the loop, and
// apply gets an empty string it can ignore.
struct Flag {
  bool takesValue;
  std::function<std::string(Options&, const std::string&)> apply;  // returns an error or ""
};

// A switch given as "on" or "off".
Flag OnOff(std::string name, std::optional<bool> Options::*field) {
  // The name is captured by value because the lambda lives on in the static table, long after this
  // call returned. The pointer to member lets one function serve several optional fields.
  return {true, [name = std::move(name), field](Options& o, const std::string& v) {
            if (v != "on" && v != "off") return name + " wants on or off";
            // "off" stores false, which differs from an optional left empty: StoreSettingsGiven
            // writes the given switches to the settings and leaves the others as they were.
            o.*field = v == "on";
            return std::string();
          }};
}

// Builds the refusal from the same bounds it checks, so the two can't drift apart: "--level" with
// "11" gives "--level wants a whole number from 1 to 10, not '11'".
std::string IntoInt(const std::string& name, const std::string& text, std::int64_t low, std::int64_t high,
                    std::int64_t& out) {
  return ParseInteger(text, low, high, out) ? ""
                                            : name + " wants a whole number from " + std::to_string(low) +
                                                  " to " + std::to_string(high) + ", not '" + text + "'";
}

// Parses in 64 bits and narrows afterwards, so a huge number is refused by the range check instead
// of wrapping to a small int. The bounds passed in must themselves fit an int.
std::string IntoIntField(const std::string& name, const std::string& text, std::int64_t low,
                         std::int64_t high, int& out) {
  // Starts from the current value: after a failed parse the write below puts back what was there.
  std::int64_t value = out;
  std::string error = IntoInt(name, text, low, high, value);
  out = static_cast<int>(value);
  return error;
}

// The SDK parsers' messages get the flag's name in front here. An empty error must stay empty,
// since a bare prefix would count as a failure.
std::string Prefixed(const std::string& flag, const std::string& error) {
  return error.empty() ? error : flag + ": " + error;
}

// Built on the first call and shared from then on. The one-line switches use the comma operator to
// set their field and then return the empty string that means success. Two spellings of a flag,
// such as --help and -h, are two entries.
const std::unordered_map<std::string, Flag>& Flags() {
  static const std::unordered_map<std::string, Flag> flags = {
      {"--help", {false, [](Options& o, const std::string&) { return o.help = true, std::string(); }}},
      {"-h", {false, [](Options& o, const std::string&) { return o.help = true, std::string(); }}},
      {"--version", {false, [](Options& o, const std::string&) { return o.version = true, std::string(); }}},
      {"--headless",
       {false, [](Options& o, const std::string&) { return o.headless = true, std::string(); }}},
      {"--fullscreen",
       {false, [](Options& o, const std::string&) { return o.fullscreen = true, std::string(); }}},
      {"--no-vsync", {false, [](Options& o, const std::string&) { return o.vsync = false, std::string(); }}},
      {"--fps-cap",
       {true,
        [](Options& o, const std::string& v) {
          // Parsed into a local first, so a refused value leaves fpsCap as it was.
          int cap = 0;
          std::string error = IntoIntField("--fps-cap", v, 0, 1000, cap);
          if (error.empty()) o.fpsCap = cap;
          return error;
        }}},
      {"--frames",
       {true,
        [](Options& o, const std::string& v) { return IntoInt("--frames", v, 0, INT64_MAX / 2, o.frames); }}},
      {"--autoplay",
       {true,
        [](Options& o, const std::string& v) {
          // emplace makes the optional hold a 0, which gives the parser an int to write to. After
          // a refused value it still holds that 0, so the error must be checked before the options
          // are used, as main does.
          return IntoIntField("--autoplay", v, 1, 100000, o.autoplay.emplace());
        }}},
      {"--bot",
       {true,
        [](Options& o, const std::string& v) {
          if (v != "careful" && v != "careless") return "--bot: careful or careless, not '" + v + "'";
          o.carelessBot = v == "careless";
          return std::string();
        }}},
      {"--width",
       {true,
        [](Options& o, const std::string& v) { return IntoIntField("--width", v, 320, 7680, o.width); }}},
      {"--height",
       {true,
        [](Options& o, const std::string& v) { return IntoIntField("--height", v, 200, 4320, o.height); }}},
      {"--data-dir",
       {true,
        [](Options& o, const std::string& v) {
          // Refused here with a message, because main ends with exit code 1 and no text of its own
          // when the folder is empty.
          if (v.empty()) return std::string("--data-dir wants a folder");
          o.dataDir = std::filesystem::path(v);
          return std::string();
        }}},
      {"--log-level",
       {true,
        [](Options& o, const std::string& v) {
          return engine::log::ParseLevel(v, o.logLevel) ? std::string()
                                                        : "--log-level wants info, warning, error or off";
        }}},
      {"--screenshot",
       {true,
        [](Options& o, const std::string& v) {
          o.screenshot = std::filesystem::path(v);
          return std::string();
        }}},
      {"--scene", {true, [](Options& o, const std::string& v) { return o.scene = v, std::string(); }}},
      {"--replay",
       {true,
        [](Options& o, const std::string& v) {
          // Kept as plain text: which of the three forms it is isn't decided while parsing.
          if (v.empty()) return std::string("--replay wants an ID, latest or a file");
          o.replay = v;
          return std::string();
        }}},
      {"--script",
       {true,
        [](Options& o, const std::string& v) {
          // Only an empty name is refused here. The script itself is checked later, when DrivenRun
          // is made.
          if (v.empty()) return std::string("--script wants a file");
          o.script = std::filesystem::path(v);
          return std::string();
        }}},
      {"--quality",
       {true,
        [](Options& o, const std::string& v) {
          // The level is stored as a number from 0 to 2, so "medium" becomes 1; PrepareWorld hands
          // it to OpenSettings for this run.
          static const std::unordered_map<std::string, int> levels = {{"low", 0}, {"medium", 1}, {"high", 2}};
          const auto found = levels.find(v);
          if (found == levels.end()) return std::string("--quality wants low, medium or high");
          o.quality = found->second;
          return std::string();
        }}},
      {"--reduced-motion", OnOff("--reduced-motion", &Options::reducedMotion)},
      {"--colour-safe", OnOff("--colour-safe", &Options::colourSafe)},
      {"--captions", OnOff("--captions", &Options::captions)},
      {"--text-scale",
       {true,
        [](Options& o, const std::string& v) {
          // Compared as text, so std::stoi below can't throw, and other spellings of the same
          // number, such as "0125", are refused.
          if (v != "100" && v != "125" && v != "150")
            return std::string("--text-scale wants 100, 125 or 150");
          o.textScale = std::stoi(v);
          return std::string();
        }}},
      {"--clock-offset",
       {true,
        [](Options& o, const std::string& v) {
          // Negative hours move the clock back. The limit is 24 * 366 * 100 = 878400 hours either
          // way, which fits an int.
          return IntoIntField("--clock-offset", v, -kLargestClockOffsetHours, kLargestClockOffsetHours,
                              o.clockOffsetHours);
        }}},
      {"--calendar-debug",
       {false, [](Options& o, const std::string&) { return o.calendarDebug = true, std::string(); }}},
      {"--map",
       {true,
        [](Options& o, const std::string& v) {
          if (v != "city" && v != "village") return std::string("--map wants city or village");
          o.map = v;
          return std::string();
        }}},
      {"--level",
       {true,
        [](Options& o, const std::string& v) {
          // Stored as the player counts, from 1; ChooseLevel subtracts one, so --level 3 selects
          // index 2. The field is set only when the number is good, and its being set is what the
          // --scene check in ParseOptions looks at.
          int level = 1;
          std::string error = IntoIntField("--level", v, 1, 10, level);
          if (error.empty()) o.level = level;
          return error;
        }}},
      {"--ads",
       {true,
        [](Options& o, const std::string& v) {
          // The SDK's parser writes straight into the settings. PrepareWorld later works on a copy
          // and sets who closes ads and who answers the consent form by the kind of run, whatever
          // was given here.
          return Prefixed("--ads", engine::sdk::ParseAdsSettings(v, o.sdk.ads));
        }}},
      {"--analytics",
       {true,
        [](Options& o, const std::string& v) {
          return Prefixed("--analytics", engine::sdk::ParseAnalyticsSettings(v, o.sdk.analytics));
        }}},
      {"--consent",
       {true,
        [](Options& o, const std::string& v) {
          return Prefixed("--consent", engine::sdk::ParseConsentSettings(v, o.sdk.consent));
        }}},
      {"--kind",
       {true,
        [](Options& o, const std::string& v) {
          if (v != "dino" && v != "bear" && v != "gorilla" && v != "tiger") {
            return std::string("--kind wants dino, bear, gorilla or tiger");
          }
          o.kind = v;
          return std::string();
        }}},
  };
  return flags;
}

}  // namespace

// On an error the returned options hold whatever was applied before it, so callers must look at
// `error` first. A flag given twice is applied twice, and the later value wins.
ParseResult ParseOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Tested before the flag table, and only where a flag could stand: in "--scene replays" the
    // word is consumed as the value. Options such as --data-dir must come before it, since a word
    // after it is an error. This return skips the checks between flags.
    if (argument == "replays") {
      result.options.replaysMode = true;
      if (i + 1 < arguments.size()) result.error = "replays takes no arguments";
      return result;
    }
    // Everything after the word goes unread to the subcommand: "--data-dir d prefs get k" gives
    // prefsCommand the words "get" and "k". A --data-dir placed after it would therefore not be
    // seen here.
    if (argument == "prefs" || argument == "analytics") {
      const bool prefs = argument == "prefs";
      (prefs ? result.options.prefsMode : result.options.analyticsMode) = true;
      (prefs ? result.options.prefsCommand : result.options.analyticsCommand)
          .assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      // Leaves the loop instead of returning, so the flags before the subcommand still go through
      // the checks below.
      break;
    }
    // The match is exact: "--width=800" is unknown, as a value must be a word of its own.
    auto found = Flags().find(argument);
    if (found == Flags().end()) {
      result.error = "unknown argument '" + argument + "'";
      return result;
    }
    std::string value;
    if (found->second.takesValue) {
      if (i + 1 >= arguments.size()) {
        result.error = argument + " wants a value";
        return result;
      }
      // Steps past the value so the loop doesn't read it as a flag. The word is taken as it is,
      // even when it begins with dashes: "--scene --headless" asks for a scene named "--headless".
      value = arguments[++i];
    }
    result.error = found->second.apply(result.options, value);
    if (!result.error.empty()) return result;
  }
  // Each check overwrites the error, so the last one that fails is reported: "--headless
  // --screenshot a.png --level 2" complains about --level.
  const Options& o = result.options;
  if (o.headless && o.screenshot) result.error = "--screenshot needs a window; it cannot go with --headless";
  // LoadStartScene applies the map and level only when it starts in the gameplay scene. With no
  // --scene at all the name is empty, so --level 3 alone is refused too.
  if ((o.map || o.level) && o.scene != "GamePlay")
    result.error = "--map and --level go with --scene GamePlay";
  if (o.autoplay && o.script) result.error = "--autoplay and --script: one at a time";
  if (o.carelessBot && !o.autoplay) result.error = "--bot goes with --autoplay";
  // main hands a replay to RunReplay before the store is opened or RunGame is reached, so these
  // flags' ways of starting and driving a game don't apply.
  if (o.replay && (o.autoplay || o.script || !o.scene.empty()))
    result.error = "--replay plays a recorded level: it goes with neither --autoplay, --script nor --scene";
  return result;
}

// Printed to stdout for --help and to stderr after a bad command line. The ranges and defaults in
// the text are written by hand: changing one, such as the 1 to 10 of --level, means changing the
// flag table, and for a default the code that applies it, as well. The SDK flags' help comes from
// the SDK itself.
std::string UsageText() {
  return "usage: stomptown [options]\n"
         "       stomptown [--data-dir DIR] prefs list|get KEY|set KEY VALUE|set-text KEY TEXT|delete KEY\n"
         "         prefs list prints KEY<TAB>VALUE lines; in keys and texts a backslash, tab, newline,\n"
         "         carriage return or other control byte is shown as \\\\, \\t, \\n, \\r or \\xHH\n"
         "         prefs exits 1 when the key is absent or the change could not be saved\n"
         "       stomptown [--data-dir DIR] analytics [--run ID] [--json]\n"
         "                 counts of the recorded events and the level funnel\n"
         "       stomptown [--data-dir DIR] replays\n"
         "                 the recorded levels (the last 20): ID, kind, map, level, outcome, length, date\n"

         "\n"
         "options:\n"
         "  --help               this text\n"
         "  --version            the version\n"
         "  --headless           no window and no sound; fixed 1/60 s steps as fast as possible\n"
         "  --frames N           stop after N frames\n"
         "  --autoplay N         a bot plays N levels from the splash, one line each (in the window: a "
         "demo)\n"
         "  --bot careless       that bot ignores the captors (default careful: it keeps away)\n"
         "  --data-dir DIR       save, log and analytics folder (default: $XDG_DATA_HOME/stomptown)\n"
         "  --log-level LEVEL    info, warning, error or off (default info)\n"
         "  --width W --height H window size (default 1280x720)\n"
         "  --fullscreen         start in fullscreen (F11 toggles)\n"
         "  --no-vsync           do not wait for the display\n"
         "  --fps-cap N          at most N frames a second, 0 for no cap (default: the display's rate, else "
         "60)\n"
         "  --screenshot FILE    write a PNG of frame N (--frames N, default 1) and quit; FILE may\n"
         "                       replace only an earlier PNG; exit 1 when it cannot be written\n"
         "  --quality LEVEL      graphics quality for this run: low, medium or high (else the one\n"
         "                       last chosen in the settings, kept in settings.txt)\n"
         "  --reduced-motion on|off  no camera shake and no widening of the view at speed; kept in\n"
         "                       the engine's settings (settings.txt in the data folder)\n"
         "  --text-scale PERCENT the size of all text: 100, 125 or 150; kept in the settings too\n"
         "  --colour-safe on|off the colour-blind-safe palette for the target and captor marks; kept\n"
         "  --captions on|off    a caption line for the siren, off-screen smashes and the like; kept\n"
         "  --scene NAME         start in this scene instead of the first one\n"
         "  --replay WHICH       play a recorded level again (an ID from `stomptown replays`, latest, or a\n"
         "                       file): in the window in real time (Space pauses, Right and Left go\n"
         "                       2x, 4x and back, Escape stops), or --headless as fast as it can; exit 1\n"
         "                       at the first frame that differs from the recording (it says what\n"
         "                       differed), 2 when the file cannot be played; it writes no save\n"
         "  --script FILE        run the commands of FILE (docs/scripts.md), headless or in the window;\n"
         "                       exit 1 when an expectation fails, 2 when the file or a command is wrong\n"
         "  --kind KIND          player animal: dino, bear, gorilla or tiger (default dino)\n"
         "  --map MAP            with --scene GamePlay: city or village (default city)\n"
         "  --level N            with --scene GamePlay: the level, 1 to 10 (default 1); the kind, map\n"
         "                       and level are written to the save as the menus would\n"
         "  --clock-offset HOURS move the game's clock by HOURS (may be negative), to try the daily\n"
         "                       reward calendar without waiting a day\n"
         "  --calendar-debug     show the daily reward calendar's debug buttons\n" +
         engine::sdk::SettingsHelp();
}

}  // namespace app
