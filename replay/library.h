// replay/library: the replays of the data folder ("replays/"), newest last, and the
// `stomptown replays` listing.
//
// Contract
// - Files are "replay-<ID>.strp", ID counting up from 1 across the folder's life. Save writes the
//   next one through a private temporary file in the same folder, flushed and then renamed over
//   the name, so a crash leaves the old set or the new one, never half a file; then it removes
//   the oldest beyond the last kKept. It writes nothing while the disk has less than a few MB free
//   beyond the file: the save's commits come first.
// - Files are opened as the game's other files are (engine/core/plain_file.h): never through a
//   link, a FIFO or a device.
// - Resolve takes an ID, "latest" or a path to a file; Load reads one and decodes it (the reason
//   when it cannot: absent, unreadable, damaged, truncated, newer).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay.h"

namespace replay {

inline constexpr std::size_t kKept = 20;
// Larger files are refused unread: a level of an hour is well under 1 MB.
inline constexpr std::uintmax_t kLargestFile = 16u << 20;

std::filesystem::path ReplayFolder(const std::filesystem::path& dataFolder);

// The ID written, or none with `why`.
std::optional<std::uint64_t> Save(const std::filesystem::path& folder, const Replay& replay,
                                  std::string& why);

// Saves levels on a thread of its own, so the frame that ends a level does not wait for the
// file's encoding and flush to disk. Each save logs its ID ("REPLAY: ...") or why it failed.
// The destructor saves what is still queued, then joins the thread. A web build, which has no
// threads, saves each level at once instead.
class BackgroundSaver {
 public:
  explicit BackgroundSaver(std::filesystem::path folder);
  ~BackgroundSaver();
  BackgroundSaver(const BackgroundSaver&) = delete;
  BackgroundSaver& operator=(const BackgroundSaver&) = delete;

  void Save(Replay&& level);

 private:
  void Work();
  void SaveOne(const Replay& level) const;  // logs its ID or why it failed

  const std::filesystem::path folder;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Replay> queued;
  bool closing = false;
  std::thread worker;  // last: it starts once the rest is made
};

struct Entry {
  std::uint64_t id = 0;
  std::filesystem::path file;
};
// Oldest first.
std::vector<Entry> ListFiles(const std::filesystem::path& folder);

std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder, const std::string& which,
                                             std::string& why);
Decoded Load(const std::filesystem::path& file);

// One line per replay: ID, kind, map, level, outcome, length, date (UTC), size. Exit code 0.
int RunReplaysCommand(const std::filesystem::path& folder, std::ostream& out);

}  // namespace replay
