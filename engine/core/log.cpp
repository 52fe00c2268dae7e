#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>

#include "engine/core/plain_file.h"

namespace engine::log {
namespace {

// One lock guards the file, stderr and the capture, so lines from several threads never interleave.
// The minimum level is read before a line is formatted, without the lock, so it is atomic.
struct Sink {
  std::mutex mutex;
  std::atomic<Level> minimum{Level::Info};
  int file = -1;
  std::filesystem::path path;
  std::uintmax_t fileBytes = 0;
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

// One line per entry: a control character inside a message is shown, not obeyed.
std::string Printable(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string_view kept = message.substr(0, kMaxMessageBytes);
  std::string shown;
  shown.reserve(kept.size());
  for (const char c : kept) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      shown += c;
    }
  }
  if (kept.size() < message.size())
    shown += "... (" + std::to_string(message.size() - kept.size()) + " more bytes)";
  return shown;
}

// Appends only to a regular file named `path` itself: not through a symbolic link (which could
// point at any file of the player's), not into a FIFO that would block.
int OpenForAppend(const std::filesystem::path& path, std::string& why) {
  return OpenPlainFile(path, O_WRONLY | O_APPEND | O_CREAT, why);
}

void CloseSinkFile(Sink& sink) {
  if (sink.file >= 0) ::close(sink.file);
  sink.file = -1;
}

// The file becomes "<name>.1", replacing the older one, and a fresh file starts.
void Rotate(Sink& sink) {
  CloseSinkFile(sink);
  std::filesystem::path older = sink.path;
  older += ".1";
  std::error_code ignored;
  std::filesystem::rename(sink.path, older, ignored);
  std::string why;
  sink.file = OpenForAppend(sink.path, why);
  sink.fileBytes = 0;
  if (sink.file < 0) std::cerr << "LOG: cannot start a new log file " << sink.path << ": " << why << '\n';
}

void Append(Sink& sink, const std::string& line) {
  if (sink.fileBytes + line.size() > kMaxFileBytes) Rotate(sink);
  std::size_t done = 0;
  while (sink.file >= 0 && done < line.size()) {
    const ssize_t wrote = ::write(sink.file, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // a full disk: the line goes to stderr only
    done += static_cast<std::size_t>(wrote);
  }
  sink.fileBytes += done;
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
  CloseSinkFile(sink);
  sink.path = file;
  std::string why;
  sink.file = OpenForAppend(file, why);
  if (sink.file < 0) {
    std::cerr << "LOG: cannot open the log file " << file.string() << ": " << why << '\n';
    return false;
  }
  struct stat info {};
  sink.fileBytes = fstat(sink.file, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
  if (sink.fileBytes >= kMaxFileBytes) Rotate(sink);
  return sink.file >= 0;
}

void CloseFile() {
  std::lock_guard lock(TheSink().mutex);
  CloseSinkFile(TheSink());
}

void SetCapture(std::function<void(Level, std::string_view, std::string_view)> capture) {
  std::lock_guard lock(TheSink().mutex);
  TheSink().capture = std::move(capture);
}

void Write(Level level, std::string_view subsystem, std::string_view message) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (level < sink.minimum.load(std::memory_order_relaxed) || level == Level::Off) return;
  const std::string shown = Printable(message);
  const std::string line = UtcIsoTime(std::chrono::system_clock::now()) + " " + LevelName(level) + " " +
                           std::string(subsystem) + ": " + shown + "\n";
  if (sink.capture) {
    sink.capture(level, subsystem, shown);
  } else {
    std::cerr << line;
  }
  if (sink.file >= 0) Append(sink, line);
}

}  // namespace engine::log
