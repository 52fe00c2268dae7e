// script: the game's script language, one command a line, for scripted runs and end-to-end tests.
//
// Contract
// - Parse checks a whole file before anything runs: every error of the file is reported as
//   "FILE:LINE: what was wrong", and a file with any error runs nothing.
// - Blank lines and lines whose first non-blank character is '#' are skipped; words are split on
//   blanks; the last argument of `expect text` and `expect log` is the rest of the line.
// - ParseFile reads a regular file of at most kMaxScriptBytes; a folder, a FIFO, a device or a
//   larger file is one error, and nothing is read from it.
// - Numbers are checked for range here (axis -1..1, waits, plays and steers 0..86400 s, frames 0..10,000,000,
//   clock moves up to a year either way), so a run fails only on what the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class Op {
  Click,           // click PATH
  Press,           // press Attack|Pause
  Axis,            // axis Horizontal|Vertical VALUE
  Wait,            // wait SECONDS (game time)
  Frames,          // frames N
  Clock,           // clock +HOURS | -HOURS
  App,             // app pause|resume
  Ads,             // ads KEY=VALUE...
  ExpectPref,      // expect pref KEY VALUE
  ExpectActive,    // expect active PATH
  ExpectInactive,  // expect inactive PATH
  ExpectText,      // expect text PATH TEXT
  ExpectScene,     // expect scene NAME
  ExpectEvent,     // expect event NAME [COUNT]
  ExpectLog,       // expect log TEXT
  DumpPrefs,       // dump prefs
  Play,            // play SECONDS
  Steer,           // steer PATH SECONDS
};

struct Command {
  Op op;
  int line = 0;                    // 1-based line in the file
  std::vector<std::string> words;  // the arguments, as checked
  double number = 0;               // Axis value, Wait/Play/Steer seconds, Clock hours, Frames and event count
};

struct Script {
  std::string file;  // as given, for messages
  std::vector<Command> commands;
  std::vector<std::string> errors;  // "FILE:LINE: ..."; non-empty: the script must not run
};

inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

Script Parse(std::string_view text, std::string file);
// Reads and parses a file; an unreadable file is one error.
Script ParseFile(const std::string& path);

// "FILE:LINE" of a command, for the messages of a run.
std::string Where(const Script& script, const Command& command);

}  // namespace script
