/*
 * Checks how a damaged preferences file is moved out of the way under a name built from a UTC time
 * stamp. The time is passed in, so the tests can expect exact names and force two moves into the
 * same second.
 */
#include "engine/prefs/detail/aside.h"

#include <gtest/gtest.h>

#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs::detail {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// The last second of a day, so any rounding up would show in the date as well.
const system_clock::time_point kLateEvening =
    sys_days{year{2026} / 12 / 22} + hours{23} + minutes{59} + seconds{59};

TEST(UtcStamp, IsTheCompactUtcSecond) {
  // The 999 ms are cut off; rounding would give 20261223T000000Z.
  EXPECT_EQ(UtcStamp(kLateEvening + milliseconds{999}), "20261222T235959Z");
}

TEST(MoveAside, NeverOverwritesAnEarlierAsideFile) {
  test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "prefs.db";
  std::error_code error;

  test::WriteFile(file, "first");
  const fs::path first = MoveAside(file, kLateEvening, error);
  ASSERT_FALSE(error) << error.message();
  test::WriteFile(file, "second");
  // Same file and same second as the first move, so the name is already taken and the new one gets
  // "-2".
  const fs::path second = MoveAside(file, kLateEvening, error);
  ASSERT_FALSE(error) << error.message();

  EXPECT_EQ(first, folder.Path() / "prefs.db.corrupt-20261222T235959Z");
  EXPECT_EQ(second, folder.Path() / "prefs.db.corrupt-20261222T235959Z-2");
  EXPECT_EQ(test::ReadFile(first), "first");
  EXPECT_EQ(test::ReadFile(second), "second");
  EXPECT_FALSE(fs::exists(file));
}

TEST(MoveAside, TakesTheSqliteCompanionsAlong) {
  test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "prefs.db";
  test::WriteFile(file, "db");
  test::WriteFile(folder.Path() / "prefs.db-wal", "wal");
  std::error_code error;
  const fs::path moved = MoveAside(file, kLateEvening, error);
  ASSERT_FALSE(error) << error.message();
  // The companion's suffix goes after the whole new name, so the moved database and its journal
  // still belong together for SQLite.
  EXPECT_EQ(test::ReadFile(moved.string() + "-wal"), "wal");
  EXPECT_FALSE(fs::exists(folder.Path() / "prefs.db-wal"));
}

TEST(MoveAside, MissingFileReportsAnError) {
  test::TemporaryFolder folder;
  std::error_code error;
  // Failure shows in two ways, an empty path and a set error code.
  EXPECT_TRUE(MoveAside(folder.Path() / "absent.db", kLateEvening, error).empty());
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace engine::prefs::detail
