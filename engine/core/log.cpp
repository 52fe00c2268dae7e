#include "engine/core/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine::log {
namespace {

// One lock guards the file, stderr and the capture, so lines from several threads never interleave.
// The minimum level is read before a line is formatted, without the lock, so it is atomic.
struct Sink {
  std::mutex mutex;
  std::atomic<Level> minimum{Level::Info};
  std::ofstream file;
  std::function<void(Level, std::string_view, std::string_view)> capture;
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "INFO";
    case Level::Warning:
      return "WARNING";
    case Level::Error:
      return "ERROR";
    case Level::Off:
      break;
  }
  return "OFF";
}

}  // namespace

std::string UtcIsoTime(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(when);
  auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  if (millis < 0) millis += 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

void SetMinimumLevel(Level level) { TheSink().minimum.store(level, std::memory_order_relaxed); }

Level MinimumLevel() { return TheSink().minimum.load(std::memory_order_relaxed); }

bool ParseLevel(std::string_view text, Level& out) {
  static constexpr std::pair<std::string_view, Level> kNames[] = {
      {"info", Level::Info}, {"warning", Level::Warning}, {"error", Level::Error}, {"off", Level::Off}};
  for (const auto& [name, level] : kNames) {
    if (text == name) {
      out = level;
      return true;
    }
  }
  return false;
}

bool OpenFile(const std::filesystem::path& file) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.file.close();
  sink.file.open(file, std::ios::app);
  if (!sink.file) {
    std::cerr << "LOG: cannot open log file " << file << '\n';
    return false;
  }
  return true;
}

void CloseFile() {
  std::lock_guard lock(TheSink().mutex);
  TheSink().file.close();
}

void SetCapture(std::function<void(Level, std::string_view, std::string_view)> capture) {
  std::lock_guard lock(TheSink().mutex);
  TheSink().capture = std::move(capture);
}

void Write(Level level, std::string_view subsystem, std::string_view message) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (level < sink.minimum.load(std::memory_order_relaxed) || level == Level::Off) return;
  const std::string line = UtcIsoTime(std::chrono::system_clock::now()) + " " + LevelName(level) + " " +
                           std::string(subsystem) + ": " + std::string(message) + "\n";
  if (sink.capture) {
    sink.capture(level, subsystem, message);
  } else {
    std::cerr << line;
  }
  if (sink.file.is_open()) {
    sink.file << line;
    sink.file.flush();
  }
}

}  // namespace engine::log
