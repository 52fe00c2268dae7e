// The analytics event file's background writer and its line format.
#include "engine/sdk/detail/event_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/sdk/local_analytics.h"

namespace engine::sdk {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // The smallest code point that needs this many bytes. Longer forms than needed are refused: C0
  // AF decodes to 0x2F, which is below 0x80.
  unsigned minimum = 0;
  unsigned value = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, value = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, value = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, value = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    // Each following byte must have the bits 10xxxxxx and adds six of them to the value: C3 A9
    // gives (3 << 6) | 0x29 = 0xE9.
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3Fu);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

// Escapes line breaks along with the other control characters, so a name cannot split its event
// over two lines of the file.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0) {
        // Replaces a single byte and tries again at the next, so a bad byte does not swallow valid
        // text after it. A cut-off E2 82 gives two replacements.
        out += "\\ufffd";
        ++i;
        continue;
      }
      out.append(text.substr(i, length));
      i += length;
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

namespace detail {
namespace {

// A web build has no threads: each event is written by the Add that hands it over, on the main
// loop (the file lives in memory there until the data folder is synced).
#if defined(__EMSCRIPTEN__)
constexpr bool kOnCaller = true;
#else
constexpr bool kOnCaller = false;
#endif

}  // namespace

std::string FormatEventLine(const PendingEvent& event, std::string_view runId) {
  std::string line = "{\"time\":\"" + log::UtcIsoTime(event.time) + "\",\"run\":";
  AppendJsonString(line, runId);
  line += ",\"seq\":" + std::to_string(event.sequence) + ",\"name\":";
  AppendJsonString(line, event.name);
  line += '}';
  return line;
}

EventWriter::EventWriter(std::filesystem::path f, std::string id, std::chrono::milliseconds p)
    : file(std::move(f)), runId(std::move(id)), period(p) {
  if (!kOnCaller) thread = std::thread([this] { Run(); });
}

EventWriter::~EventWriter() {
  if (thread.joinable()) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_one();
    thread.join();
  }
  if (descriptor >= 0) ::close(descriptor);
}

void EventWriter::Add(std::string_view name) {
  const auto now = std::chrono::system_clock::now();
  std::unique_lock lock(mutex);
  if (failure) {
    const std::string reason = *failure;
    lock.unlock();
    throw std::runtime_error(reason);
  }
  queue.push_back({now, nextSequence++, std::string(name)});
  ++added;
  if (kOnCaller) WriteQueue(lock);
}

void EventWriter::WaitUntilWritten() {
  std::unique_lock lock(mutex);
  if (kOnCaller) return;  // Add wrote it
  const std::uint64_t target = added;
  flushRequested = true;
  wake.notify_one();
  written.wait(lock, [&] { return done >= target || failure.has_value(); });
}

std::uint64_t EventWriter::Written() const {
  std::lock_guard lock(mutex);
  return writtenCount;
}

std::optional<std::string> EventWriter::Failure() const {
  std::lock_guard lock(mutex);
  return failure;
}

void EventWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait_for(lock, period, [&] { return stopping || flushRequested; });
    flushRequested = false;
    const bool stop = stopping;
    WriteQueue(lock);
    if (stop && queue.empty()) return;
  }
}

void EventWriter::WriteQueue(std::unique_lock<std::mutex>& lock) {
  writing.clear();
  writing.swap(queue);  // the queue keeps the batch's old capacity: no allocation per event later
  const bool failedBefore = failure.has_value();
  lock.unlock();
  std::string reason;
  const bool ok = failedBefore || writing.empty() || WriteBatch(writing, reason);
  lock.lock();
  done += writing.size();
  if (ok && !failedBefore) writtenCount += writing.size();
  if (!ok) {
    failure = "analytics: cannot write " + file.string() + ": " + reason;
    log::Error("ANALYTICS", "cannot write ", file.string(), ": ", reason, "; events are no longer recorded");
  }
  written.notify_all();
}

bool EventWriter::WriteBatch(const std::vector<PendingEvent>& batch, std::string& reason) {
  // Not through a link (it would append to whatever file it names) and never into a FIFO (the
  // open or the write would wait for a reader, and the game's exit for this thread).
  if (descriptor < 0) {
    descriptor = OpenPlainFile(file, O_WRONLY | O_CREAT | O_APPEND, reason);
    if (descriptor < 0) return false;
  }
  lines.clear();
  for (const PendingEvent& event : batch) {
    lines += FormatEventLine(event, runId);
    lines += '\n';
  }
  // One write per batch, so a crash tears at most the last line.
  std::size_t offset = 0;
  while (offset < lines.size()) {
    const ssize_t wrote = ::write(descriptor, lines.data() + offset, lines.size() - offset);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      reason = wrote < 0 ? ErrorText(errno) : "nothing was written";
      return false;
    }
    offset += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace detail
}  // namespace engine::sdk
