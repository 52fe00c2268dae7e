/*
 * Keeps finished levels as numbered files in one folder and finds, loads and lists them again. The
 * number in the file name is the only index: ListFiles sorts by it, Save takes the next one and
 * drops the oldest files, and Resolve turns a number or "latest" into a path. BackgroundSaver puts
 * a queue before Save, shared under a mutex with one worker thread, so that play does not wait for
 * the disk. Load and the listing go through Decode.
 */
#include "replay/library.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "state/progress.h"

namespace replay {
namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kSuffix = ".strp";
constexpr std::uintmax_t kRoomLeftForTheSave = 4u << 20;

// The whole middle part must be a number above 0: "replay-12.strp" gives 12, while
// "replay-12x.strp" and "replay-0.strp" give nothing. Files that fail this are not listed, and so
// not counted or removed by Save.
std::optional<std::uint64_t> IdOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix))
    return std::nullopt;
  const std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size() || id == 0) return std::nullopt;
  return id;
}

std::filesystem::path FileOf(const std::filesystem::path& folder, std::uint64_t id) {
  return folder / (std::string(kPrefix) + std::to_string(id) + std::string(kSuffix));
}

// write may take fewer bytes than it was given, so the rest is offered again; a call interrupted
// by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The rename is on disk once the folder is.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Date(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  std::ostringstream text;
  text << std::put_time(&utc, "%Y-%m-%d %H:%M:%S");
  return text.str();
}

}  // namespace

std::filesystem::path ReplayFolder(const std::filesystem::path& dataFolder) { return dataFolder / "replays"; }

// A folder that is missing or cannot be opened gives an empty list. Sorting by number puts 10
// after 9, which names would not, and callers rely on the last entry being the newest.
std::vector<Entry> ListFiles(const std::filesystem::path& folder) {
  std::vector<Entry> entries;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (const auto id = IdOf(item.path())) entries.push_back({*id, item.path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  return entries;
}

std::optional<std::uint64_t> Save(const std::filesystem::path& folder, const Replay& replay,
                                  std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    why = "cannot make " + folder.string() + ": " + error.message();
    return std::nullopt;
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  const std::vector<Entry> existing = ListFiles(folder);
  // One past the highest number, not the count of files, since older ones are removed: with 4, 5
  // and 6 there, the next is 7.
  const std::uint64_t id = existing.empty() ? 1 : existing.back().id + 1;
  const std::string bytes = Encode(replay);
  // The save comes first: on a nearly full disk no replay takes the room its next commit needs.
  struct statvfs disk {};
  // If the free space cannot be found out, the replay is written anyway.
  if (::statvfs(folder.c_str(), &disk) == 0) {
    const std::uintmax_t free = static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
    if (free < bytes.size() + kRoomLeftForTheSave) {
      why = "the disk has " + std::to_string(free / 1024) + " KB free, which the save needs more";
      return std::nullopt;
    }
  }
  // In the same folder, so that the rename stays within one file system and replaces the name in
  // one step. The leading dot keeps IdOf from taking a leftover for a replay.
  const std::filesystem::path temporary = folder / ("." + std::string(kPrefix) + std::to_string(id) + ".tmp");
  const int fd = engine::OpenPlainFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, why);
  if (fd < 0) return std::nullopt;
  // The contents are synced before the rename; otherwise a crash could leave the final name on an
  // incomplete file.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken now because close may change errno.
  if (!written) why = std::strerror(errno);
  ::close(fd);
  if (!written || std::rename(temporary.c_str(), FileOf(folder, id).c_str()) != 0) {
    if (why.empty()) why = std::strerror(errno);
    std::filesystem::remove(temporary, error);
    return std::nullopt;
  }
  SyncFolder(folder);
  const std::size_t total = existing.size() + 1;
  // Removes the oldest files until kKept remain, counting the new one. If kKept were 3 with 4
  // files before, total is 5 and i = 0 and 1 are removed. This comes after the rename, so a failed
  // save costs no older replay.
  for (std::size_t i = 0; i + kKept < total; ++i) std::filesystem::remove(existing[i].file, error);
  return id;
}

// A web build has no threads: there each level is saved by the call that hands it over.
#if defined(__EMSCRIPTEN__)
constexpr bool kOnCaller = true;
#else
constexpr bool kOnCaller = false;
#endif

BackgroundSaver::BackgroundSaver(std::filesystem::path folderIn) : folder(std::move(folderIn)) {
  // Started in the body, when all the members that Work uses have been constructed.
  if (!kOnCaller) worker = std::thread([this] { Work(); });
}

// Waits for the levels still queued: Work looks at the queue before it gives up, so closing does
// not drop any. On a web build there is no thread to join.
BackgroundSaver::~BackgroundSaver() {
  if (!worker.joinable()) return;
  {
    const std::lock_guard lock(mutex);
    closing = true;
  }
  wake.notify_one();
  worker.join();
}

void BackgroundSaver::Save(Replay&& level) {
  if (kOnCaller) {
    SaveOne(level);
    return;
  }
  {
    const std::lock_guard lock(mutex);
    queued.push_back(std::move(level));
  }
  wake.notify_one();
}

void BackgroundSaver::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    // The condition is tested under the lock before sleeping, so a level queued before the worker
    // got here is not missed.
    wake.wait(lock, [this] { return closing || !queued.empty(); });
    if (queued.empty()) return;  // closing, with nothing left
    Replay level = std::move(queued.front());
    queued.pop_front();
    // Encoding and writing happen unlocked, so Save can queue another level meanwhile.
    lock.unlock();
    SaveOne(level);
    lock.lock();
  }
}

void BackgroundSaver::SaveOne(const Replay& level) const {
  std::string why;
  const std::string kind(state::Info(static_cast<state::AnimalKind>(level.summary.kind)).name);
  if (const auto id = replay::Save(folder, level, why)) {
    engine::log::Info("REPLAY", kind, " level ", level.summary.level + 1, " (",
                      OutcomeName(level.summary.outcome), ") kept as replay ", *id, "; stomptown --replay ",
                      *id, " plays it again");
  } else {
    engine::log::Warning("REPLAY", "the level was not kept: ", why);
  }
}

// Takes "latest", a number or a path, in that order. Only a text that is a number to its last
// character counts as one: "12" is replay 12, "12.strp" a path. A path is returned without
// checking that it exists; Load reports that.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder, const std::string& which,
                                             std::string& why) {
  if (which == "latest") {
    const std::vector<Entry> entries = ListFiles(folder);
    if (entries.empty()) {
      why = "there is no replay in " + folder.string() + " yet";
      return std::nullopt;
    }
    return entries.back().file;
  }
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), id);
  if (error == std::errc() && end == which.data() + which.size()) {
    const std::filesystem::path file = FileOf(folder, id);
    std::error_code missing;
    if (std::filesystem::exists(file, missing)) return file;
    why = "there is no replay " + which + " in " + folder.string() + " (stomptown replays lists them)";
    return std::nullopt;
  }
  return std::filesystem::path(which);
}

Decoded Load(const std::filesystem::path& file) {
  Decoded result;
  std::string why;
  const int fd = engine::OpenPlainFile(file, O_RDONLY, why);
  if (fd < 0) {
    result.error = "cannot open it: " + why;
    return result;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = std::string("cannot read it: ") + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each piece, so an oversized file is given up at most one buffer past the limit
    // instead of being read whole.
    if (bytes.size() > kLargestFile) {
      result.error = "it is larger than any replay (" + std::to_string(kLargestFile >> 20) + " MB at most)";
      break;
    }
  }
  ::close(fd);
  if (!result.error.empty()) return result;
  return Decode(bytes);
}

// Decodes every file to print its summary. One that cannot be decoded gets a line with the reason
// and the listing goes on; the result is 0 either way.
int RunReplaysCommand(const std::filesystem::path& folder, std::ostream& out) {
  const std::vector<Entry> entries = ListFiles(folder);
  if (entries.empty()) {
    out << "no replays in " << folder.string() << " yet: every level played is kept there (the last " << kKept
        << ")\n";
    return 0;
  }
  // These widths are repeated for the rows below and must change with them.
  out << std::left << std::setw(6) << "ID" << std::setw(9) << "kind" << std::setw(9) << "map" << std::setw(7)
      << "level" << std::setw(12) << "outcome" << std::setw(10) << "length" << std::setw(21) << "date (UTC)"
      << "size\n";
  for (const Entry& entry : entries) {
    const Decoded decoded = Load(entry.file);
    out << std::left << std::setw(6) << entry.id;
    if (!decoded.ok) {
      out << "cannot be played: " << decoded.error << '\n';
      continue;
    }
    const Summary& summary = decoded.replay.summary;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(entry.file, error);
    std::ostringstream length;
    length << std::fixed << std::setprecision(1) << summary.gameSeconds << " s";
    const auto kind = static_cast<state::AnimalKind>(summary.kind);
    out << std::setw(9) << state::Info(kind).name << std::setw(9)
        << (summary.map == state::MapNumber(state::Map::Village) ? "Village" : "City") << std::setw(7)
        << (summary.level < 0 ? std::string("-") : std::to_string(summary.level + 1)) << std::setw(12)
        << OutcomeName(summary.outcome) << std::setw(10) << length.str() << std::setw(21)
        << Date(summary.startedAt) << (error ? 0 : bytes) << " B" << (summary.windowed ? "" : "  (headless)")
        << '\n';
  }
  return 0;
}

}  // namespace replay
