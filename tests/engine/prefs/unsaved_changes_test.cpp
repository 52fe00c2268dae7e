// A store whose disk refuses writes: every change stays in memory, is written again at the next
// change and at Flush, and one failure streak logs one error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/prefs/detail/cached_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A disk that takes writes or refuses them on demand; what it took is in `disk`.
struct Disk {
  bool full = false;
  // std::less<> lets `find` take a string_view without building a string first.
  std::map<std::string, Value, std::less<>> contents;
  // Counts refused calls as well as accepted ones, so a test can tell a retry from no call at all.
  int attempts = 0;
};

class SwitchableBackend final : public Backend {
 public:
  // Keeps a reference, because the store owns this backend while the test goes on changing and
  // reading the disk; the disk must outlive the store.
  explicit SwitchableBackend(Disk& diskIn) : disk(diskIn) {}
  Failure Write(std::string_view key, const Value& value) override {
    ++disk.attempts;
    if (disk.full) return "database or disk is full";
    disk.contents.insert_or_assign(std::string(key), value);
    return std::nullopt;
  }
  Failure Erase(std::string_view key) override {
    ++disk.attempts;
    if (disk.full) return "database or disk is full";
    // An absent key is no failure, so a repeated erase succeeds.
    if (const auto found = disk.contents.find(key); found != disk.contents.end()) disk.contents.erase(found);
    return std::nullopt;
  }

 private:
  Disk& disk;
};

// The store is declared last and therefore destroyed first, while the disk it writes to and the
// log it reports to still exist. Its memory starts with "gone", but the disk starts empty.
struct UnsavedChanges : ::testing::Test {
  Disk disk;
  test::LogCapture log;
  std::unique_ptr<CachedStore> store =
      std::make_unique<CachedStore>(ValueMap{{"gone", 1}}, std::make_unique<SwitchableBackend>(disk));

  std::vector<log::Level> Levels() const {
    std::vector<log::Level> levels;
    for (const test::LogLine& line : log.lines) levels.push_back(line.level);
    return levels;
  }
};

TEST_F(UnsavedChanges, AreKeptRetriedAndLoggedOncePerStreak) {
  // Puts the entry on disk too, so that the pending deletion has something to remove.
  disk.contents = {{"gone", 1}};
  disk.full = true;
  store->SetInt("Earning", 5000);
  store->SetString("DailyDate", "2026-12-23");
  store->DeleteKey("gone");
  for (int frame = 0; frame < 100; ++frame) store->SetInt("Earning", 5000 + frame);

  EXPECT_EQ(store->GetInt("Earning"), 5099);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->UnsavedReason(), "database or disk is full");
  // By now 103 changes and one Flush have been refused, and the whole streak has logged a single
  // error.
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error));
  EXPECT_THAT(log.lines.front().message, HasSubstr("database or disk is full"));
  EXPECT_EQ(disk.contents, (std::map<std::string, Value, std::less<>>{{"gone", 1}}));

  disk.full = false;
  store->SetInt("Bear", 2);  // the next change writes every unsaved one
  // Earning arrives with its last value, 5000 + 99 = 5099, and the pending deletion of "gone" is
  // carried out as well.
  EXPECT_EQ(disk.contents, (std::map<std::string, Value, std::less<>>{
                               {"Bear", 2}, {"DailyDate", std::string("2026-12-23")}, {"Earning", 5099}}));
  EXPECT_TRUE(store->Flush());
  EXPECT_THAT(store->UnsavedReason(), IsEmpty());
  // The end of the streak is logged once, as Info; that also lets the next refusal count as a new
  // streak.
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error, log::Level::Info));

  disk.full = true;  // a second streak is news again
  store->SetInt("Earning", 1);
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error, log::Level::Info, log::Level::Error));
}

TEST_F(UnsavedChanges, AreWrittenAtFlushAndTheLostOnesLoggedAtClose) {
  disk.full = true;
  store->SetInt("Earning", 7);
  // Room on the disk does not write anything by itself; the change waits for the next change or
  // Flush.
  disk.full = false;
  const int attempts = disk.attempts;
  EXPECT_TRUE(store->Flush());
  // One unsaved change costs one attempt, and the second Flush below adds none because nothing is
  // left to save.
  EXPECT_EQ(disk.attempts, attempts + 1);
  EXPECT_EQ(disk.contents.at("Earning"), Value(7));
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(disk.attempts, attempts + 1) << "a saved change was written again";

  disk.full = true;
  store->SetInt("Earning", 8);
  store->SetInt("Tiger", 1);
  // Closed by hand, since the fixture would destroy the store too late for the log to be checked.
  // Two keys are unsaved, Earning and Tiger; the 7 saved earlier does not count.
  store.reset();
  EXPECT_THAT(log.lines.back().message, HasSubstr("2 changes were not saved"));
  EXPECT_EQ(log.lines.back().level, log::Level::Error);
}

TEST(MemoryStore, HasNothingUnsaved) {
  const auto store = MakeMemoryStore();
  store->SetInt("Earning", 1);
  // With no disk behind it a memory store has nothing to fail, so Flush reports success and there
  // is no reason to give.
  EXPECT_TRUE(store->Flush());
  EXPECT_THAT(store->UnsavedReason(), IsEmpty());
}

}  // namespace
}  // namespace engine::prefs::detail
