// engine/core/log: the debug log, one process-wide sink.
//
// Each line carries its level and its subsystem ("PREFS", "ADS", ...) and goes to stderr and,
// once OpenFile was called, to a log file too. Lines below the minimum level are dropped.
// Format of a line: "<UTC ISO time> <LEVEL> <SUBSYSTEM>: <message>". One entry is one line: a
// control character in a message is written as \xHH, and a message is cut after kMaxMessageBytes
// ("... (N more bytes)"), so text from outside (a scene name, a key) cannot fake or flood entries.
// The file is only ever a regular file of that name (never followed through a symbolic link), is
// not inherited by programs the game starts, and when it would pass kMaxFileBytes it is renamed to
// "<name>.1" (replacing the older one) and a new file begins.
// Thread safety: Write, Info, Warning, Error and SetMinimumLevel are safe from any thread (a worker
// thread of an SDK logs too); a line is written whole, never interleaved with another. OpenFile,
// CloseFile and SetCapture are for the main thread at start-up and in tests; a capture function
// is called under the log's lock, from whichever thread wrote the line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info = 0, Warning = 1, Error = 2, Off = 3 };

inline constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxMessageBytes = 2000;

void SetMinimumLevel(Level level);
Level MinimumLevel();
// Parses "info", "warning", "error", "off"; false when the text names no level.
bool ParseLevel(std::string_view text, Level& out);

// Appends to the file from now on; false (and a line on stderr saying why) when it cannot be opened.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();

// Receives every line that passes the level filter, for tests; an empty function removes it.
// While a capture is set, lines do not go to stderr (the file still gets them).
void SetCapture(std::function<void(Level, std::string_view subsystem, std::string_view message)> capture);

// "2026-12-23T18:25:47.123Z": UTC, milliseconds, as every line of the log starts.
std::string UtcIsoTime(std::chrono::system_clock::time_point when);

void Write(Level level, std::string_view subsystem, std::string_view message);

// Info("PREFS", "moved ", path, " aside"): the parts are streamed one after another.
template <class... Parts>
std::string Join(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
template <class... Parts>
void Info(std::string_view subsystem, const Parts&... parts) {
  if (MinimumLevel() <= Level::Info) Write(Level::Info, subsystem, Join(parts...));
}
template <class... Parts>
void Warning(std::string_view subsystem, const Parts&... parts) {
  if (MinimumLevel() <= Level::Warning) Write(Level::Warning, subsystem, Join(parts...));
}
template <class... Parts>
void Error(std::string_view subsystem, const Parts&... parts) {
  if (MinimumLevel() <= Level::Error) Write(Level::Error, subsystem, Join(parts...));
}

}  // namespace engine::log
