// A store reopened after a crash with the journal the crash left: a sound one replays quietly, a
// damaged one (SQLite would drop its changes without a word) is reported and kept beside the
// store, as moved-aside files are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/prefs/detail/journal_check.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::size_t kFrameBytes = 24 + 4096;

struct CrashJournal : ::testing::Test {
  test::TemporaryFolder folder;
  test::LogCapture log;
  fs::path file = folder.Path() / "prefs.sqlite3";
  fs::path journal = folder.Path() / "prefs.sqlite3-wal";

  // A game that sets `keys` keys, one commit each, and dies without closing its store.
  void CrashAfter(int keys) {
    const pid_t child = fork();
    if (child == 0) {
      OpenResult opened = OpenSqliteStore(file);
      if (!opened.store) _exit(3);
      for (int key = 0; key < keys; ++key) opened.store->SetInt("key " + std::to_string(key), key + 1);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(journal), kFrameBytes);
  }

  void Damage(std::size_t offset) {
    std::fstream bytes(journal, std::ios::binary | std::ios::in | std::ios::out);
    bytes.seekg(static_cast<std::streamoff>(offset));
    const char was = static_cast<char>(bytes.get());
    bytes.seekp(static_cast<std::streamoff>(offset));
    bytes.put(static_cast<char>(was ^ 0x5a));
  }
};

TEST_F(CrashJournal, ThatIsSoundReplaysEveryChangeWithoutAWord) {
  CrashAfter(10);
  EXPECT_THAT(detail::JournalDamage(journal), IsEmpty());
  OpenResult reopened = OpenSqliteStore(file);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->List().size(), 10u);
  EXPECT_TRUE(reopened.journalKept.empty());
  EXPECT_THAT(log.lines, IsEmpty());
}

// Past 16 pages the journal starts over from its beginning: the frames of the round before stay
// behind it with other salts, which is no damage.
TEST_F(CrashJournal, ThatStartedOverIsNoDamage) {
  CrashAfter(40);
  EXPECT_THAT(detail::JournalDamage(journal), IsEmpty());
  OpenResult reopened = OpenSqliteStore(file);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->List().size(), 40u);
}

TEST_F(CrashJournal, ThatIsDamagedIsReportedAndKeptBesideTheStore) {
  struct Case {
    const char* what;
    std::size_t offset;
    const char* reason;
  };
  const Case cases[] = {
      {"a frame", 32 + 2 * kFrameBytes + 24 + 100, "frame 3 does not check"},
      {"the header", 16, "header does not check"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder.Path());
    fs::create_directories(folder.Path());
    log.lines.clear();
    CrashAfter(10);
    const std::string sound = test::ReadFile(journal);
    Damage(c.offset);
    const std::string damaged = test::ReadFile(journal);
    OpenResult reopened = OpenSqliteStore(file);
    ASSERT_NE(reopened.store, nullptr) << c.what;
    EXPECT_LT(reopened.store->List().size(), 10u) << c.what << ": SQLite used the damaged frames";
    ASSERT_FALSE(reopened.journalKept.empty()) << c.what;
    EXPECT_THAT(reopened.journalKept.filename().string(), StartsWith("prefs.sqlite3.corrupt-")) << c.what;
    fs::path keptJournal = reopened.journalKept;
    keptJournal += "-wal";
    EXPECT_EQ(test::ReadFile(keptJournal), damaged) << c.what << ": the copy is not the journal as found";
    EXPECT_TRUE(fs::exists(reopened.journalKept)) << c.what << ": the database was not kept with its journal";
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0].level, log::Level::Warning);
    EXPECT_THAT(log.lines[0].message, HasSubstr(c.reason));
    EXPECT_THAT(log.lines[0].message, HasSubstr(reopened.journalKept.string()));
    EXPECT_EQ(reopened.notice, log.lines[0].message);
    EXPECT_NE(sound, damaged);
  }
}

}  // namespace
}  // namespace engine::prefs
