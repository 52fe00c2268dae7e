// What the SQLite store adds to the contract: survival of a killed process, recovery from an
// unreadable file, one opener at a time, and clean refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Executes SQL on a database file directly, the way another program would.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, not the test that called it. The open creates a
  // missing file, which the cases that start from a foreign database rely on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqliteStore : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> OpenOrFail() {
    // A failed open is recorded without stopping the test, and the store pointer is returned as it
    // came, so callers check it for null before using it.
    OpenResult opened = OpenSqliteStore(file);
    EXPECT_EQ(opened.error, OpenError::None) << opened.message;
    return std::move(opened.store);
  }

  // Runs `body` in a forked child and gives its wait status; the child never returns into the test.
  static int InChild(const std::function<void()>& body) {
    // Expectations that fail in the child do not reach the parent's results, so a body reports
    // through its exit code or the signal that ends it. Leaving by `_exit` also means that the
    // child's copies of `folder` and `log` are not destroyed.
    const pid_t child = fork();
    if (child == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  // `file` is initialised from `folder`, so `folder` must stay declared before it.
  test::TemporaryFolder folder;
  test::LogCapture log;
  fs::path file = folder.Path() / "prefs.db";
};

TEST_F(SqliteStore, CreatesMissingFolders) {
  const fs::path nested = folder.Path() / "a" / "b" / "prefs.db";
  OpenResult opened = OpenSqliteStore(nested);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  opened.store->SetInt("Earning", 1);
  EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SqliteStore, EveryWriteSurvivesAKilledProcess) {
  const int status = InChild([&] {
    OpenResult opened = OpenSqliteStore(file);
    if (!opened.store) _exit(1);
    opened.store->SetInt("Earning", 1234);
    opened.store->SetString("DailyDate", "2026-12-22");
    opened.store->SetInt("gone", 1);
    opened.store->DeleteKey("gone");
    // SIGKILL cannot be caught, so no destructor runs and nothing is flushed on the way out. Only
    // what the setters themselves brought to the file can be found by the parent.
    kill(getpid(), SIGKILL);
  });
  // An open that failed in the child ends with exit code 1 and is caught here, before the contents
  // are compared.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  const auto store = OpenOrFail();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->List(), (std::vector<Entry>{{"DailyDate", std::string("2026-12-22")}, {"Earning", 1234}}));
}

TEST_F(SqliteStore, RefusedWriteIsLoggedAndHoldsForTheRun) {
  const int status = InChild([&] {
    const auto store = OpenOrFail();
    if (!store) _exit(1);
    // From here on no file may grow: the next write to the log fails the way a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    // The limit binds the whole process, which is why this runs in a child.
    const rlimit noGrowth{0, 0};
    setrlimit(RLIMIT_FSIZE, &noGrowth);
    store->SetInt("Earning", 7);
    // `log` is the child's own copy after the fork, so it has to be examined here and not in the
    // parent.
    const bool logged = !log.lines.empty() && log.lines.back().level == log::Level::Error;
    _exit(store->GetInt("Earning") == 7 && logged ? 0 : 2);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the refused write was not logged or not kept";
}

TEST_F(SqliteStore, RefusedWriteIsSavedOnceTheDiskTakesWritesAgain) {
  const int status = InChild([&] {
    const auto store = OpenOrFail();
    if (!store) _exit(1);
    store->SetInt("Earning", 1);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to zero. The hard limit keeps its value, because an ordinary
    // process could not raise it again and the limit is restored below.
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    store->SetInt("Earning", 5000);
    const bool refused = !store->Flush() && !store->UnsavedReason().empty();
    setrlimit(RLIMIT_FSIZE, &limit);
    // Writing a different key must also save the 5000 refused before. The child then leaves by
    // `_exit` without closing the store, so the parent finds both entries only if this call wrote
    // them.
    store->SetInt("Bear", 2);
    _exit(refused && store->UnsavedReason().empty() ? 0 : 2);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the write was not refused, or not saved afterwards";
  const auto store = OpenOrFail();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->List(), (std::vector<Entry>{{"Bear", 2}, {"Earning", 5000}}));
}

// Whatever a user deletes in the folder of a running game, a second opener is refused.
TEST_F(SqliteStore, LockHoldsWhenEveryFileOfTheFolderIsDeleted) {
  const auto held = OpenOrFail();
  ASSERT_NE(held, nullptr);
  held->SetInt("Earning", 600);
  // Removing the names leaves the holder's open files alive, but a second opener would create new
  // files under the same names. A lock resting only on a file in this folder would therefore let
  // it in.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) fs::remove(entry.path());
  const int status = InChild([&] { _exit(OpenSqliteStore(file).error == OpenError::Locked ? 0 : 1); });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a second opener got in";
}

TEST_F(SqliteStore, AFolderInPlaceOfTheFileSaysSo) {
  fs::create_directory(file);
  const OpenResult opened = OpenSqliteStore(file);
  EXPECT_EQ(opened.error, OpenError::NotAFile);
  EXPECT_THAT(opened.message, HasSubstr("is a directory"));
  // Unlike an unreadable file, a folder is left where it is and not moved aside.
  EXPECT_TRUE(fs::is_directory(file));
}

// The save or its journal as something else than a regular file of its own name.
struct Planted {
  const char* name;
  const char* suffix;  // which of the store's files: "", "-wal" or "-shm"
  // The links point into the folder "elsewhere". For DanglingLink nothing exists at the target;
  // for LinkToAStore a second store is created there first.
  enum { DanglingLink, LinkToAStore, Fifo } what;
  const char* reason;
};

// SqliteStore already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SqliteStorePlanted : public SqliteStore, public ::testing::WithParamInterface<Planted> {};

TEST_P(SqliteStorePlanted, IsRefusedWithTheReasonAndNothingIsCreatedOrMoved) {
  const Planted& planted = GetParam();
  const fs::path elsewhere = folder.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  const fs::path target = elsewhere / ("prefs.db" + std::string(planted.suffix));
  fs::path name = file;
  // `+=` appends to the file name itself, giving "prefs.db-wal", where `/` would have added a path
  // component.
  name += planted.suffix;
  if (planted.what == Planted::LinkToAStore) {
    OpenResult other = OpenSqliteStore(elsewhere / "prefs.db");
    ASSERT_NE(other.store, nullptr);
    other.store->SetInt("Earning", 5000);
  }
  if (planted.what == Planted::Fifo) {
    // A plain open of a FIFO for reading waits for a writer, so a store that did not look at the
    // file type first could hang here.
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  } else {
    fs::create_symlink(target, name);
  }
  const OpenResult opened = OpenSqliteStore(file);
  EXPECT_EQ(opened.error, OpenError::NotAFile);
  EXPECT_EQ(opened.store, nullptr);
  // The message must name the planted file, so for a journal the path with its suffix and not just
  // the database.
  EXPECT_THAT(opened.message, AllOf(HasSubstr(name.string()), HasSubstr(planted.reason)));
  if (planted.what == Planted::DanglingLink) {
    EXPECT_FALSE(fs::exists(target)) << "the link was followed";
  }
  // The exact list of names shows that the refusal left nothing behind: no new database beside a
  // planted journal, no lock file and no copy moved aside.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("elsewhere", name.filename().string()));
}

const Planted kPlanted[] = {
    {"DanglingLink", "", Planted::DanglingLink, "symbolic link"},
    {"LinkToAnotherStore", "", Planted::LinkToAStore, "symbolic link"},
    {"Fifo", "", Planted::Fifo, "FIFO"},
    {"LinkedJournal", "-wal", Planted::DanglingLink, "symbolic link"},
    {"FifoJournal", "-wal", Planted::Fifo, "FIFO"},
    {"LinkedSharedMemory", "-shm", Planted::LinkToAStore, "symbolic link"},
    {"FifoSharedMemory", "-shm", Planted::Fifo, "FIFO"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SqliteStorePlanted, ::testing::ValuesIn(kPlanted), test::CaseName());

// Nobody else may read the player's save or its journal, whatever the umask.
TEST_F(SqliteStore, ItsFilesArePrivateAndAnOlderSaveBecomesSo) {
  const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  // Under this mask a file created with the usual mode 0666 ends up as 0644, readable by
  // everybody, so the store has to narrow the mode itself. The mask belongs to the whole process
  // and is put back at the end.
  const mode_t mask = umask(022);
  {
    const auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    store->SetInt("Earning", 1);
    // The journal and shared memory files are checked while the store is open, since SQLite
    // normally removes them when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path name = file;
      name += suffix;
      EXPECT_EQ(fs::status(name).permissions(), kPrivate) << name;
    }
  }
  // The closed save is opened up to 0644 here, and merely opening the store again must bring it
  // back to 0600.
  fs::permissions(
      file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(OpenOrFail(), nullptr);
  EXPECT_EQ(fs::status(file).permissions(), kPrivate);
  umask(mask);
}

TEST_F(SqliteStore, SecondOpenInTheSameProcessIsLocked) {
  auto first = OpenOrFail();
  ASSERT_NE(first, nullptr);
  // POSIX record locks do not conflict within one process, so they alone would let this second
  // open through.
  const OpenResult second = OpenSqliteStore(file);
  EXPECT_EQ(second.error, OpenError::Locked);
  EXPECT_EQ(second.store, nullptr);
  EXPECT_THAT(second.message, HasSubstr(file.string()));
  // The refused open must not disturb the first store: it still takes a write, and closing it
  // releases the lock for the third open.
  first->SetInt("Earning", 3);
  first.reset();
  const auto third = OpenOrFail();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetInt("Earning"), 3);
}

TEST_F(SqliteStore, OpenFromAnotherProcessIsLocked) {
  const auto held = OpenOrFail();
  ASSERT_NE(held, nullptr);
  const int status = InChild([&] { _exit(OpenSqliteStore(file).error == OpenError::Locked ? 0 : 1); });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child was not refused with Locked";
}

TEST_F(SqliteStore, FolderThatIsAFileIsUnwritable) {
  // A regular file stands where a folder is needed, so the parent folder cannot be created. This
  // holds for root too, and the test needs no skip.
  test::WriteFile(folder.Path() / "blocker", "x");
  const OpenResult opened = OpenSqliteStore(folder.Path() / "blocker" / "prefs.db");
  EXPECT_EQ(opened.error, OpenError::Unwritable);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_FALSE(opened.message.empty());
  EXPECT_THAT(log.lines, Contains(AllOf(Field(&test::LogLine::level, log::Level::Error),
                                        Field(&test::LogLine::subsystem, "PREFS"))));
}

// Permissions do not bind root, so these run only as an ordinary user.
struct WriteProtection {
  const char* name;
  // Prepares the protected file or folder inside `folder` and returns the path that the test then
  // tries to open.
  fs::path (*protect)(const fs::path& folder);

  friend std::ostream& operator<<(std::ostream& out, const WriteProtection& shown) {
    return out << shown.name;
  }
};

class SqliteStoreWriteProtected : public SqliteStore,
                                  public ::testing::WithParamInterface<WriteProtection> {};

TEST_P(SqliteStoreWriteProtected, IsUnwritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  const fs::path target = GetParam().protect(folder.Path());
  const OpenResult opened = OpenSqliteStore(target);
  EXPECT_EQ(opened.error, OpenError::Unwritable) << opened.message;
  EXPECT_EQ(opened.store, nullptr);
}

const WriteProtection kWriteProtections[] = {
    {"ReadOnlyFolder",
     [](const fs::path& folder) {
       // Read and execute permission let the folder be listed and entered, but no file can be
       // created in it.
       fs::create_directory(folder / "locked");
       fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       return folder / "locked" / "prefs.db";
     }},
    {"ReadOnlyFile",
     [](const fs::path& folder) {
       // The temporary store is destroyed at the end of this statement, so the file is complete
       // and closed before it loses its write permission.
       OpenSqliteStore(folder / "prefs.db").store->SetInt("Earning", 1);
       fs::permissions(folder / "prefs.db", fs::perms::owner_read);
       return folder / "prefs.db";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreWriteProtected, ::testing::ValuesIn(kWriteProtections),
                         test::CaseName());

TEST_F(SqliteStore, RowsOfUnusableTypesAreSkippedAndTheRestKept) {
  // The `value` column has no declared type, so SQLite keeps each value as it was given.
  // 5000000000 is a valid integer for SQLite but lies above the 32-bit maximum of 2147483647, so
  // it is skipped like the real number and the blob.
  RawSql(
      file,
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
      "INSERT INTO prefs VALUES ('real', 1.5), ('too big', 5000000000), ('blob', x'00'), ('Earning', 500);");
  const auto store = OpenOrFail();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->List(), (std::vector<Entry>{{"Earning", 500}}));
  EXPECT_THAT(log.lines, Contains(Field(&test::LogLine::message, HasSubstr("too big"))));
}

// Each case writes an unreadable file where the store expects its database.
struct Unreadable {
  const char* name;
  // Receives the path at which the test will open the store, and must leave a file there that is
  // not empty.
  void (*make)(const fs::path& file);

  friend std::ostream& operator<<(std::ostream& out, const Unreadable& shown) { return out << shown.name; }
};

class SqliteStoreUnreadable : public SqliteStore, public ::testing::WithParamInterface<Unreadable> {};

const Unreadable kUnreadables[] = {
    {"Garbage",
     [](const fs::path& file) {
       std::string bytes;
       while (bytes.size() < 8192) bytes += "this is not a database. ";
       test::WriteFile(file, bytes);
     }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& file) {
       // The length of 16 keeps the final NUL, which belongs to SQLite's file signature. The
       // filler then puts 0x5A5A, or 23130, into the page size field, which is not a power of two,
       // so the header is invalid behind a correct signature.
       std::string bytes("SQLite format 3\0", 16);
       while (bytes.size() < 8192) bytes += '\x5A';
       test::WriteFile(file, bytes);
     }},
    {"TruncatedStore",
     [](const fs::path& file) {
       {
         // The 300 texts of 100 bytes make about 30,000 bytes of values, and the inner block
         // closes the store before the file is cut in half.
         const auto store = OpenSqliteStore(file).store;
         for (int i = 0; i < 300; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
       }
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"ForeignDatabase",
     [](const fs::path& file) { RawSql(file, "CREATE TABLE scores (name TEXT, points INTEGER);"); }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& file) { RawSql(file, "CREATE TABLE prefs (name TEXT, data BLOB);"); }},
    {"StoreWithATrigger",
     [](const fs::path& file) {
       OpenSqliteStore(file).store->SetInt("Earning", 5000);
       // The file is sound SQL, but its trigger would set every row to 600 after any update, so
       // the store could not trust its own writes to stay.
       RawSql(file, "CREATE TRIGGER cap AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 600; END;");
     }},
    {"StoreWithAView",
     [](const fs::path& file) {
       OpenSqliteStore(file).store->SetInt("Earning", 5000);
       // The `prefs` table is intact in this case and the next; one extra object in the database
       // is enough for it to be refused.
       RawSql(file, "CREATE VIEW coins AS SELECT value FROM prefs;");
     }},
    {"StoreWithAnotherTable",
     [](const fs::path& file) {
       OpenSqliteStore(file).store->SetInt("Earning", 5000);
       RawSql(file, "CREATE TABLE scores (points INTEGER);");
     }},
    {"StoreWithAnotherColumn",
     [](const fs::path& file) {
       OpenSqliteStore(file).store->SetInt("Earning", 5000);
       // Here the table has the expected columns and one more, which already counts as another
       // shape.
       RawSql(file, "ALTER TABLE prefs ADD COLUMN note TEXT;");
     }},
    {"StoreWithAnotherIndex",
     [](const fs::path& file) {
       OpenSqliteStore(file).store->SetInt("Earning", 5000);
       RawSql(file, "CREATE INDEX by_value ON prefs (value);");
     }},
};

TEST_P(SqliteStoreUnreadable, IsMovedAsideAndAFreshStoreOpens) {
  GetParam().make(file);
  // The bytes are read before the open, because the store moves the file away and puts a new one
  // under the same name.
  const std::string original = test::ReadFile(file);
  ASSERT_FALSE(original.empty());

  OpenResult opened = OpenSqliteStore(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  EXPECT_EQ(opened.error, OpenError::None);
  // MatchesRegex has to match the whole name: the original one, ".corrupt-", eight digits, a T,
  // six digits and a Z.
  EXPECT_THAT(opened.movedAside.filename().string(),
              MatchesRegex(R"(prefs\.db\.corrupt-[0-9]{8}T[0-9]{6}Z)"));
  EXPECT_EQ(opened.movedAside.parent_path(), file.parent_path());
  // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of the failure message, which
  // EXPECT_EQ would print.
  EXPECT_TRUE(test::ReadFile(opened.movedAside) == original) << "the file was changed before it was moved";
  EXPECT_THAT(log.lines,
              Contains(AllOf(Field(&test::LogLine::subsystem, "PREFS"),
                             Field(&test::LogLine::message, HasSubstr(opened.movedAside.string())))));
  EXPECT_TRUE(opened.store->List().empty());

  // The replacement must be a lasting store: after a write and a close it opens again with its
  // value, and nothing is moved aside a second time.
  opened.store->SetInt("Earning", 5);
  opened.store.reset();
  OpenResult again = OpenSqliteStore(file);
  ASSERT_NE(again.store, nullptr) << again.message;
  EXPECT_TRUE(again.movedAside.empty());
  EXPECT_EQ(again.store->GetInt("Earning"), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreUnreadable, ::testing::ValuesIn(kUnreadables), test::CaseName());

// A store killed before its journal was folded into the file, then given a trigger that is also
// only in the journal: the copy moved aside keeps the journal, so nothing of it is lost.
TEST_F(SqliteStore, TheCopyMovedAsideKeepsItsJournal) {
  const int status = InChild([&] {
    const auto store = OpenOrFail();
    if (!store) _exit(1);
    store->SetInt("Earning", 4321);
    kill(getpid(), SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Closing the last connection normally folds the journal into the database and deletes it.
  // Switching that off keeps both the value and the trigger in the "-wal" file, which the check
  // below confirms.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The trigger does nothing useful; its presence is what makes the store move the file aside.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));

  OpenResult opened = OpenSqliteStore(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  ASSERT_FALSE(opened.movedAside.empty());
  EXPECT_TRUE(opened.store->List().empty());
  opened.store.reset();

  // SQLite looks for a journal under the database's name plus "-wal", so the journal must have
  // been moved and renamed to match the copy for its rows to appear here.
  ASSERT_EQ(sqlite3_open_v2(opened.movedAside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Earning'", -1, &select, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(select, 0), 4321);
  // The statement is finalized first, because sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(select);
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine::prefs
