// A store whose disk refuses writes: every change stays in memory, is written again at the next
// change and at Flush, and one failure streak logs one error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <span>

#include "engine/prefs/detail/cached_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Contents = std::map<std::string, Value, std::less<>>;

// A disk that takes commits or refuses them on demand; what it took is in `contents`, and each
// commit's keys, in the order they came, in `commits`.
struct Disk {
  // Looked at in each Commit, so a test can fill or free the disk between two changes.
  bool full = false;
  Contents contents;
  // Counts refused commits too, whereas `commits` records only those that were taken.
  int attempts = 0;
  std::vector<std::vector<std::string>> commits;
};

// The store owns its backend, so the backend only refers to the Disk. The test can then still look
// at the disk while the store is in use.
class SwitchableBackend final : public Backend {
 public:
  explicit SwitchableBackend(Disk& diskIn) : disk(diskIn) {}
  Failure Commit(std::span<const Change> changes) override {
    ++disk.attempts;
    // Refuses before touching anything, so a commit is taken whole or not at all.
    if (disk.full) return "database or disk is full";
    std::vector<std::string>& keys = disk.commits.emplace_back();
    for (const Change& change : changes) {
      keys.emplace_back(change.key);
      // A change without a value is a deletion. Deleting a key the disk does not hold is accepted
      // and does nothing.
      if (change.value) {
        disk.contents.insert_or_assign(std::string(change.key), *change.value);
      } else if (const auto found = disk.contents.find(change.key); found != disk.contents.end()) {
        disk.contents.erase(found);
      }
    }
    return std::nullopt;
  }

 private:
  Disk& disk;
};

struct UnsavedChanges : ::testing::Test {
  // The disk and the log are declared before the store and so outlive it, as the store still logs
  // through its destructor. The starting entry must match the ValueMap given to the store.
  Disk disk{false, {{"gone", 1}}};  // the store below starts with what this disk holds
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
  disk.full = true;
  store->SetInt("Earning", 5000);
  store->SetString("DailyDate", "2026-12-23");
  store->DeleteKey("gone");
  // The last pass writes 5000 + 99 = 5099. Every one of these writes meets the full disk, yet they
  // must add no error line to the first.
  for (int frame = 0; frame < 100; ++frame) store->SetInt("Earning", 5000 + frame);

  // Reads answer from memory, with the unsaved write and the unsaved deletion already applied.
  EXPECT_EQ(store->GetInt("Earning"), 5099);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->UnsavedReason(), "database or disk is full");
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error));
  EXPECT_THAT(log.lines.front().message, HasSubstr("database or disk is full"));
  EXPECT_EQ(disk.contents, (Contents{{"gone", 1}}));

  disk.full = false;
  store->SetInt("Bear", 2);  // the next change writes every unsaved one, in one commit
  EXPECT_EQ(disk.contents,
            (Contents{{"Bear", 2}, {"DailyDate", std::string("2026-12-23")}, {"Earning", 5099}}));
  // "Earning" was set 101 times but appears once, at the place of its first change and with its
  // last value. The deletion of "gone" is a change like the others and keeps its turn.
  EXPECT_THAT(disk.commits, ElementsAre(ElementsAre("Earning", "DailyDate", "gone", "Bear")))
      << "the retry is not one commit in the order of the changes";
  EXPECT_TRUE(store->Flush());
  EXPECT_THAT(store->UnsavedReason(), IsEmpty());
  // The end of the streak is logged once, as Info, and the Flush that had nothing left to write
  // adds no line.
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error, log::Level::Info));

  disk.full = true;  // a second streak is news again
  store->SetInt("Earning", 1);
  EXPECT_THAT(Levels(), ElementsAre(log::Level::Error, log::Level::Info, log::Level::Error));
}

TEST_F(UnsavedChanges, AreWrittenAtFlushAndTheLostOnesLoggedAtClose) {
  disk.full = true;
  store->SetInt("Earning", 7);
  disk.full = false;
  // Taken after the refused write, so the checks below count only what the two Flush calls do: one
  // commit for the first, none for the second.
  const int attempts = disk.attempts;
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(disk.attempts, attempts + 1);
  EXPECT_EQ(disk.contents.at("Earning"), Value(7));
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(disk.attempts, attempts + 1) << "a saved change was written again";

  disk.full = true;
  store->SetInt("Earning", 8);
  // Two different keys are now unsaved, which is the 2 in the message below. The earlier 7 reached
  // the disk at Flush and does not count.
  store->SetInt("Tiger", 1);
  // Destroys the store while the disk still refuses, the last moment at which the loss can be
  // reported.
  store.reset();
  EXPECT_THAT(log.lines.back().message, HasSubstr("2 changes were not saved"));
  EXPECT_EQ(log.lines.back().level, log::Level::Error);
}

// Writes inside a Transaction show in reads at once but reach the disk only when the outermost
// scope closes, the inner scope's end being no commit.
TEST_F(UnsavedChanges, OfOneTransactionCommitTogetherWhenTheOutermostEnds) {
  {
    Transaction action(*store);
    store->SetInt("TigerUnlock1", 1);
    {
      Transaction inner(*store);
      store->SetInt("Earning", 0);
      store->DeleteKey("gone");
    }
    EXPECT_EQ(store->GetInt("Earning"), 0) << "a read inside the action does not see its write";
    EXPECT_EQ(disk.contents, (Contents{{"gone", 1}})) << "an inner scope committed part of the action";
    // Not even an attempt was made, which the unchanged contents alone would not show.
    EXPECT_EQ(disk.attempts, 0);
    store->SetInt("Earning", 5);
  }
  EXPECT_EQ(disk.contents, (Contents{{"Earning", 5}, {"TigerUnlock1", 1}}));
  // "Earning" was set to 0 and then to 5, and the single commit carries it once, in its first
  // place with the last value.
  EXPECT_THAT(disk.commits, ElementsAre(ElementsAre("TigerUnlock1", "Earning", "gone")));
}

TEST_F(UnsavedChanges, OfARefusedTransactionStayTogetherAndFlushWaitsForItsEnd) {
  disk.full = true;
  {
    Transaction purchase(*store);
    store->SetInt("Earning", 0);
    store->SetInt("TigerUnlock1", 1);
  }
  EXPECT_EQ(disk.contents, (Contents{{"gone", 1}}));
  disk.full = false;
  {
    Transaction claim(*store);
    store->SetInt("LastReward", 1);
    EXPECT_FALSE(store->Flush()) << "Flush inside an action wrote half of it";
    // The one attempt is the refused commit at the end of `purchase`. Flush returned false without
    // trying the disk, though it had room again.
    EXPECT_EQ(disk.attempts, 1);
    store->SetInt("Earning", 100);
  }
  // The refused purchase goes out with the claim in one commit. "Earning" keeps the place it got
  // in the purchase but carries the claim's 100.
  EXPECT_THAT(disk.commits, ElementsAre(ElementsAre("Earning", "TigerUnlock1", "LastReward")));
  EXPECT_TRUE(store->Flush());
}

// With no disk behind the store, a write leaves nothing to wait for and Flush succeeds straight
// away.
TEST(MemoryStore, HasNothingUnsaved) {
  const auto store = MakeMemoryStore();
  store->SetInt("Earning", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_THAT(store->UnsavedReason(), IsEmpty());
}

}  // namespace
}  // namespace engine::prefs::detail
