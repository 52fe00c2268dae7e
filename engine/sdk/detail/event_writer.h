// engine/sdk/detail/event_writer: the analytics event file's background writer.
//
// Contract
// - Add (any thread, meant for the main one) only appends to a queue under a short lock: it never
//   touches the disk. It throws std::runtime_error once a write has failed.
// - A web build has no threads: there Add writes each event itself, and the rest holds as below.
// - A writer thread takes the queue every `period` (25 ms) and appends it to the file in one
//   write, so an event handed over is in the file within about 100 ms even on a loaded machine,
//   and a crash of the game loses at most that. The file is opened (created 0600, appended to) by
//   that thread at its first write, and only when it is a regular file of that name (a symbolic
//   link or a FIFO is refused as a failed open: engine/core/plain_file.h).
// - A failed open or write logs one "ANALYTICS: ..." error from the writer thread; the batch is
//   lost and every later Add throws, so nothing more is recorded in the run.
// - The destructor writes what was handed over, then stops the thread.
// - File format: one JSON object a line (FormatEventLine), for example
//   {"time":"2026-12-23T18:25:47.123Z","run":"20261223T182540Z-5f3a9c01","seq":1,"name":"main_menu"}
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::sdk::detail {

struct PendingEvent {
  std::chrono::system_clock::time_point time;
  std::uint64_t sequence = 0;
  std::string name;
};

// The event's line, without its newline.
std::string FormatEventLine(const PendingEvent& event, std::string_view runId);

class EventWriter {
 public:
  EventWriter(std::filesystem::path file, std::string runId,
              std::chrono::milliseconds period = std::chrono::milliseconds(25));
  ~EventWriter();
  EventWriter(const EventWriter&) = delete;
  EventWriter& operator=(const EventWriter&) = delete;

  // Stamps the event with the time and the next sequence number (from 1) and queues it.
  void Add(std::string_view name);
  // Blocks until every event added so far is written, or the writer failed.
  void WaitUntilWritten();
  std::uint64_t Written() const;
  // The reason writes stopped, once they have.
  std::optional<std::string> Failure() const;

 private:
  void Run();
  // Writes the queue as one batch, without the lock while it writes.
  void WriteQueue(std::unique_lock<std::mutex>& lock);
  bool WriteBatch(const std::vector<PendingEvent>& batch, std::string& failure);

  const std::filesystem::path file;
  const std::string runId;
  const std::chrono::milliseconds period;
  mutable std::mutex mutex;
  std::condition_variable wake;     // the writer: flush now, or stop
  std::condition_variable written;  // waiters: a batch went out
  std::vector<PendingEvent> queue;
  std::uint64_t nextSequence = 1;
  std::uint64_t added = 0;
  std::uint64_t done = 0;  // written or lost
  std::uint64_t writtenCount = 0;
  bool flushRequested = false;
  bool stopping = false;
  std::optional<std::string> failure;
  int descriptor = -1;                // the writer thread's only
  std::string lines;                  // the writer thread's buffer
  std::vector<PendingEvent> writing;  // the batch being written; the writer thread's
  std::thread thread;                 // last: starts once everything above is set up
};

}  // namespace engine::sdk::detail
