#include "engine/prefs/detail/aside.h"

#include <ctime>
#include <string_view>
#include <vector>

namespace engine::prefs::detail {
namespace {

namespace fs = std::filesystem;

// The journal first, the database last. A fresh database opened beside a left-over "-wal" deletes
// it, so a crash between two renames must never leave the old journal next to the store's name:
// with this order a crash leaves the unreadable database in place, and the next start moves it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", ""};
constexpr int kMaxCounter = 1000;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool AnyTaken(const fs::path& candidate) {
  for (const std::string_view suffix : kCompanions) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), ignored))) return true;
  }
  return false;
}

fs::path FreeName(const fs::path& file, const std::string& stamp) {
  const fs::path base = WithSuffix(WithSuffix(file, ".corrupt-"), stamp);
  if (!AnyTaken(base)) return base;
  for (int counter = 2; counter <= kMaxCounter; ++counter) {
    const fs::path candidate = WithSuffix(WithSuffix(base, "-"), std::to_string(counter));
    if (!AnyTaken(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::string UtcStamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, length);
}

fs::path MoveAside(const fs::path& file, std::chrono::system_clock::time_point now, std::error_code& error) {
  error.clear();
  const fs::path target = FreeName(file, UtcStamp(now));
  if (target.empty()) {
    error = std::make_error_code(std::errc::file_exists);
    return {};
  }
  std::error_code missing;
  if (!fs::exists(fs::symlink_status(file, missing))) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
  }
  std::vector<std::string_view> moved;
  for (const std::string_view suffix : kCompanions) {
    const fs::path from = WithSuffix(file, suffix);
    if (!suffix.empty() && !fs::exists(fs::symlink_status(from, missing))) continue;
    fs::rename(from, WithSuffix(target, suffix), error);
    if (error) {
      // Put back what moved, so the file and its journal stay together.
      std::error_code ignored;
      for (const std::string_view back : moved)
        fs::rename(WithSuffix(target, back), WithSuffix(file, back), ignored);
      return {};
    }
    moved.push_back(suffix);
  }
  return target;
}

fs::path CopyAside(const fs::path& file, std::chrono::system_clock::time_point now, std::error_code& error) {
  error.clear();
  const fs::path target = FreeName(file, UtcStamp(now));
  if (target.empty()) {
    error = std::make_error_code(std::errc::file_exists);
    return {};
  }
  for (const std::string_view suffix : {"-wal", ""}) {
    fs::copy_file(WithSuffix(file, suffix), WithSuffix(target, suffix), error);
    if (error) {
      std::error_code ignored;
      fs::remove(WithSuffix(target, "-wal"), ignored);
      return {};
    }
  }
  return target;
}

}  // namespace engine::prefs::detail
