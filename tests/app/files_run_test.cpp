// The game binary against file faults: each case sets up a data folder, runs one command line, and
// checks the exit code, the message and that nothing of the player's was changed or lost.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "tests/support/game_process.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using GameRun = test::GameProcess;
using Limits = test::ProcessLimits;
using test::ReadWhole;

// Runs the binary with `args` after --data-dir, without a shell, without a display; a window, if
// one is asked for, comes from SDL's offscreen driver. A game that hangs (on a FIFO) is stopped
// after 120 s, failing its case instead of the whole suite's time.
GameRun RunGame(const fs::path& folder, const std::vector<std::string>& args, Limits limits = {}) {
  std::vector<std::string> words = {"--data-dir", folder.string()};
  words.insert(words.end(), args.begin(), args.end());
  // Set over whatever the row asked for, so no case can run without the time limit.
  limits.alarmSeconds = 120;
  return test::RunGameProcess(STOMPTOWN_BINARY, words, {}, folder.parent_path(), limits);
}

// Works on the store directly, without the game, to put things in it that the game would not write
// itself.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// What the functions of one case share: setUp fills it, args and check read it. While `held` is
// set, the test process itself is the running copy that the started game meets, so it has to be
// reset before the game can open the store again.
struct Fixture {
  fs::path folder;  // the data folder
  fs::path store() const { return folder / "prefs.sqlite3"; }
  std::unique_ptr<engine::prefs::PreferenceStore> held;  // a running game's store, for the lock case
  std::string before;                                    // what must be untouched afterwards
};

// One row of the table below. The functions are plain pointers, so the lambdas there can capture
// nothing and pass everything through Fixture. The order of use is setUp, args, the run under
// `limits`, then exitCode and errHas, and `check` last. An empty errHas matches any error output.
struct FileFault {
  const char* name;
  void (*setUp)(Fixture&);
  std::vector<std::string> (*args)(const Fixture&);
  Limits limits;
  int exitCode;
  const char* errHas;
  void (*check)(Fixture&, const GameRun&);
};

// The game writes the save itself, so a case starts from a real store. The bytes are taken after
// that run has exited.
void SaveWith5000(Fixture& f) {
  const GameRun run = RunGame(f.folder, {"prefs", "set", "Earning", "5000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  f.before = ReadWhole(f.store());
}

// Starts another game process, so it is refused like any second copy while the test still holds
// the store.
std::string List(const Fixture& f) { return RunGame(f.folder, {"prefs", "list"}).out; }

fs::path EventFile(const Fixture& f) { return f.folder / "analytics.jsonl"; }
// The unused parameter gives it the type of FileFault::args.
std::vector<std::string> Analytics(const Fixture&) { return {"analytics"}; }
// For rows where the exit code and the message are the whole check.
void NothingMore(Fixture&, const GameRun&) {}

// Past the privacy panel and the tutorial to the main menu, which records its analytics event;
// then `expect`.
std::vector<std::string> ToTheMainMenu(const Fixture& f, const std::string& expect = "") {
  // Kept beside the data folder, not in it, so the folder holds only what the case and the game
  // put there.
  const fs::path script = f.folder.parent_path() / "to-menu.txt";
  // The unnamed stream is closed at the end of the statement, before the game reads the script.
  // `expect` comes last, so its commands run when the menu has been reached.
  std::ofstream(script) << "wait 6\nclick Splash/PolicyPanel/Continue\nwait 3\n"
                        << "click MainMenu/Tutorial/Body/GotIt\nwait 1\n"
                        << expect;
  return {"--headless", "--script", script.string()};
}
// A default argument is not part of a function's type, so the table needs this form with one
// parameter.
std::vector<std::string> MainMenu(const Fixture& f) { return ToTheMainMenu(f); }

const char kEventLine[] = R"({"time":"2026-12-23T18:25:47.123Z","run":"r1","seq":1,"name":"main_menu"})"
                          "\n";

// A folder the system refuses to let the game write: immutable where that can be set (as root),
// else without write permission (which root would ignore). Undone by the fixture.
void MakeUnwritable(Fixture& f) {
  // The permissions must change first: once the folder is immutable, the system refuses to change
  // its mode. Read and search stay allowed, so the folder can still be opened and listed.
  fs::permissions(f.folder, fs::perms::owner_read | fs::perms::owner_exec);
  const int fd = open(f.folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  // Fails on file systems without such flags; then the permissions alone have to do.
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags |= FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) close(fd);
  // Judges the result rather than each step: if this user can still write, as root can when the
  // flag was not set, the case proves nothing and is skipped.
  if (access(f.folder.c_str(), W_OK) == 0) GTEST_SKIP() << "no way to make a folder unwritable here";
}

void MakeWritableAgain(const fs::path& folder) {
  // The reverse order of MakeUnwritable: the flag goes first, because the mode cannot be changed
  // while it is set. This runs after every case, so it has to do no harm to a folder that was
  // never locked.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) close(fd);
  // With an error code these calls report a failure instead of throwing, so a folder that is gone
  // does not break the tear-down.
  std::error_code ignored;
  if (fs::exists(folder, ignored)) fs::permissions(folder, fs::perms::owner_all, ignored);
}

// Only names the path and writes nothing there, so a row can point it at a folder or a device.
std::vector<std::string> ScriptAt(const fs::path& script) {
  return {"--headless", "--script", script.string()};
}

// Each row follows the field order of FileFault. The exit code says how far the fault goes: 0
// where the game carries on, with or without a warning, 1 where it or the command fails, 2 where
// the command line or the script itself is refused.
const FileFault kFaults[] = {
    {"DiskFull", SaveWith5000,
     [](const Fixture&) {
       // The value's 120000 bytes exceed the 96 * 1024 = 98304 in this row's limits. Listing
       // afterwards must show the old 5000 and no trace of Big.
       return std::vector<std::string>{
           "prefs", "set-text", "Big",
           /* below the kernel's limit for one argument */ std::string(120000, 'b')};
     },
     Limits{96 * 1024}, 1, "could not be saved",
     [](Fixture& f, const GameRun&) { EXPECT_EQ(List(f), "Earning\t5000\n"); }},
    {"DeletedLock",
     [](Fixture& f) {
       // The test holds the store as a running game would, then removes the lock file by name. The
       // second copy must still notice the holder, though that name is now free.
       f.held = engine::prefs::OpenSqliteStore(f.store()).store;
       ASSERT_NE(f.held, nullptr);
       f.held->SetInt("Earning", 600);
       for (const fs::directory_entry& entry : fs::directory_iterator(f.folder))
         if (entry.path().extension() == ".lock") fs::remove(entry.path());
     },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "set", "Earning", "5000"};
     },
     {},
     1,
     "in use by another running copy",
     [](Fixture& f, const GameRun& run) {
       // The first and the last place of the text are the same only if it occurs once; that it
       // occurs at all is checked by errHas.
       const std::string said = "in use by another running copy";
       EXPECT_EQ(run.err.find(said), run.err.rfind(said)) << "the refusal was printed twice:\n" << run.err;
       EXPECT_THAT(ReadWhole(f.folder / "stomptown.log"), HasSubstr(said));
       // Released first, or List would be refused as well. 600 shows that the second copy's 5000
       // was not written.
       f.held.reset();
       EXPECT_EQ(List(f), "Earning\t600\n");
     }},
    {"SecondCopyInAWindow",
     [](Fixture& f) {
       f.held = engine::prefs::OpenSqliteStore(f.store()).store;
       ASSERT_NE(f.held, nullptr);
     },
     [](const Fixture&) { return std::vector<std::string>{}; },
     {},
     1,
     "Stomptown is already running.",  // no message box here: the player's text on the terminal
     NothingMore},
    {"ScreenshotOntoTheSave",
     SaveWith5000,
     [](const Fixture& f) {
       // The target is the save itself. It exists and is no PNG, so it must be refused and keep
       // its bytes.
       return std::vector<std::string>{"--frames", "1", "--screenshot", f.store().string()};
     },
     {},
     1,
     "not a PNG",
     [](Fixture& f, const GameRun&) { EXPECT_TRUE(ReadWhole(f.store()) == f.before); }},
    {"ScreenshotOntoDevFull",
     SaveWith5000,
     [](const Fixture&) {
       // Opening /dev/full works but writes to it fail for lack of space, so a claim of a written
       // screenshot would be false.
       return std::vector<std::string>{"--frames", "1", "--screenshot", "/dev/full"};
     },
     {},
     1,
     "not a PNG",
     [](Fixture&, const GameRun& run) { EXPECT_THAT(run.err, Not(HasSubstr("screenshot written"))); }},
    {"HeadlessScreenshot",
     [](Fixture&) {},
     [](const Fixture& f) {
       return std::vector<std::string>{"--headless", "--screenshot", (f.folder / "shot.png").string()};
     },
     {},
     2,
     "--headless",
     [](Fixture& f, const GameRun&) { EXPECT_FALSE(fs::exists(f.folder / "shot.png")); }},
    {"SymlinkedLog",
     [](Fixture& f) {
       // Following the link would put log lines into the victim. The command itself still
       // succeeds, with a warning.
       std::ofstream(f.folder / "victim") << "keep me";
       fs::create_symlink(f.folder / "victim", f.folder / "stomptown.log");
     },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "set", "Earning", "1"};
     },
     {},
     0,
     "symbolic link",
     [](Fixture& f, const GameRun&) { EXPECT_EQ(ReadWhole(f.folder / "victim"), "keep me"); }},
    {"StoreWithATrigger",
     [](Fixture& f) {
       SaveWith5000(f);
       // This trigger turns each updated value into 600, so a saved 7000 would read back wrong.
       // The bytes are taken again below because SaveWith5000 took them before the trigger
       // existed.
       Sql(f.store(), "CREATE TRIGGER cap AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 600; END;");
       f.before = ReadWhole(f.store());
     },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "set", "Earning", "7000"};
     },
     {},
     0,
     "moved it aside",
     [](Fixture& f, const GameRun&) {
       EXPECT_EQ(List(f), "Earning\t7000\n");
       EXPECT_THAT(ReadWhole(f.folder / "stomptown.log"), HasSubstr("moved it aside"));
       // The kept file's name has an ending the test does not know, so the folder is searched by
       // prefix, and the content has to match byte for byte.
       bool kept = false;
       for (const fs::directory_entry& entry : fs::directory_iterator(f.folder))
         kept = kept || (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
                         ReadWhole(entry.path()) == f.before);
       EXPECT_TRUE(kept) << "the store with the trigger was not kept as it was";
     }},
    {"KeyWithANewline",
     [](Fixture& f) {
       // Printed raw, this key would look like two entries, with a false "Earning" line. In the
       // listing the newline and the value's tab are escaped, and the only real tab separates key
       // from value.
       RunGame(f.folder, {"prefs", "set-text", "Earning\n9999", "a\tb"});
     },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "list"};
     },
     {},
     0,
     "",
     [](Fixture&, const GameRun& run) { EXPECT_EQ(run.out, "Earning\\n9999\ta\\tb\n"); }},
    {"FolderInPlaceOfTheStore",
     [](Fixture& f) { fs::create_directory(f.store()); },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "list"};
     },
     {},
     1,
     "is a directory",
     [](Fixture& f, const GameRun&) { EXPECT_TRUE(fs::is_directory(f.store())); }},
    {"DataFolderOthersCanWrite",
     [](Fixture& f) { fs::permissions(f.folder, fs::perms::all); },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "list"};
     },
     {},
     0,
     "writable by other users",
     [](Fixture&, const GameRun&) {}},
    {"DataFolderThatCannotBeWritten",
     MakeUnwritable,
     [](const Fixture&) {
       // Even a listing needs a writable folder. The message must give that reason and not claim
       // that a file is missing.
       return std::vector<std::string>{"prefs", "list"};
     },
     {},
     1,
     "cannot be written: ",
     [](Fixture&, const GameRun& run) { EXPECT_THAT(run.err, Not(HasSubstr("no such file"))); }},
    {"AnalyticsFileIsAFolder",
     [](Fixture& f) { fs::create_directory(EventFile(f)); },
     Analytics,
     {},
     1,
     "is a directory",
     NothingMore},
    {"AnalyticsFileIsAFifo",
     [](Fixture& f) { ASSERT_EQ(mkfifo(EventFile(f).c_str(), 0600), 0); },
     Analytics,
     {},
     1,
     "not a regular file",
     NothingMore},
    {"AnalyticsFileLinkedToDevZero",
     [](Fixture& f) { fs::create_symlink("/dev/zero", EventFile(f)); },
     Analytics,
     {},
     1,
     "symbolic link",
     NothingMore},
    {"AnalyticsFileWithAHalfGigabyteLine",
     [](Fixture& f) {
       // The comma expression first creates the file, which resize_file needs, then yields its
       // path. 512 << 20 is 536870912 bytes, and the hole reads as zeros without a newline: one
       // very long line.
       fs::resize_file((std::ofstream(EventFile(f)), EventFile(f)), 512 << 20);  // a hole: no disk used
       // Appends, since opening without that mode would empty the file. The newline ends the long
       // line, so the event after it must still be counted.
       std::ofstream(EventFile(f), std::ios::app) << '\n' << kEventLine;
     },
     Analytics,
     {},
     0,
     "",
     [](Fixture&, const GameRun& run) {
       EXPECT_THAT(run.out, HasSubstr("1 run, 1 event (skipped 0 torn, 0 foreign and 1 oversized lines)"));
       // The bound is 128 MB, a quarter of the line's length, so keeping the line whole would
       // exceed it.
       EXPECT_LT(run.maxRssKb, 128 * 1024) << "the long line was kept in memory";
     }},
    {"ScriptIsAFolder",
     [](Fixture& f) { fs::create_directory(f.folder / "scripts"); },
     [](const Fixture& f) { return ScriptAt(f.folder / "scripts"); },
     {},
     2,
     "is a directory",
     [](Fixture&, const GameRun& run) { EXPECT_THAT(run.err, Not(HasSubstr("every command ran"))); }},
    {"ScriptIsDevZero",
     [](Fixture&) {},
     [](const Fixture&) { return ScriptAt("/dev/zero"); },
     {},
     2,
     "not a regular file",
     NothingMore},
    {"ScriptOverAMegabyte",
     [](Fixture& f) {
       std::ofstream script(f.folder / "long.txt");
       // 150000 lines of 9 bytes are 1350000 bytes, past the limit of 1024 * 1024 = 1048576.
       for (int i = 0; i < 150000; ++i) script << "frames 1\n";
     },
     [](const Fixture& f) { return ScriptAt(f.folder / "long.txt"); },
     {},
     2,
     "larger than 1024 KB",
     NothingMore},
    {"DanglingLinkInPlaceOfTheStore",
     [](Fixture& f) { fs::create_symlink(f.folder.parent_path() / "elsewhere.sqlite3", f.store()); },
     [](const Fixture&) {
       return std::vector<std::string>{"prefs", "set", "Earning", "1"};
     },
     {},
     1,
     "symbolic link, which the game never follows",
     [](Fixture& f, const GameRun&) {
       // Opening a store through a dangling link could create its target, here outside the data
       // folder.
       EXPECT_FALSE(fs::exists(f.folder.parent_path() / "elsewhere.sqlite3"))
           << "a store was made through the link";
     }},
    {"FifoInPlaceOfTheJournal",
     [](Fixture& f) {
       // The save comes first, because its own run would otherwise meet the FIFO. "-wal" is the
       // name SQLite gives the write-ahead log beside a database; opening a FIFO there can block
       // until another process opens the other end.
       SaveWith5000(f);
       ASSERT_EQ(mkfifo((f.store().string() + "-wal").c_str(), 0600), 0);
     },
     [](const Fixture&) {
       return std::vector<std::string>{"--headless", "--frames", "10"};
     },
     {},
     1,
     "-wal: it is a FIFO",
     [](Fixture& f, const GameRun&) { EXPECT_EQ(ReadWhole(f.store()), f.before); }},
    {"AnalyticsFileIsAFifoDuringAGame",
     [](Fixture& f) { ASSERT_EQ(mkfifo(EventFile(f).c_str(), 0600), 0); },
     MainMenu,
     {},
     0,
     "it is a FIFO, not a regular file",
     NothingMore},
    {"AnalyticsFileLinkedDuringAGame",
     [](Fixture& f) {
       // A game in play carries on without its event file: exit code 0 and the reason on the error
       // output, where the analytics command above ends with 1.
       std::ofstream(f.folder / "victim") << "keep me";
       fs::create_symlink(f.folder / "victim", EventFile(f));
     },
     MainMenu,
     {},
     0,
     "symbolic link, which the game never follows",
     [](Fixture& f, const GameRun&) { EXPECT_EQ(ReadWhole(f.folder / "victim"), "keep me"); }},
    {"ExpectEventOnAFifo",
     [](Fixture& f) { ASSERT_EQ(mkfifo(EventFile(f).c_str(), 0600), 0); },
     [](const Fixture& f) { return ToTheMainMenu(f, "expect event main_menu\n"); },
     {},
     1,
     "FIFO",
     [](Fixture&, const GameRun& run) {
       // The script's failed expectation gives its reason on standard output; errHas covers the
       // error output.
       EXPECT_THAT(run.out, HasSubstr("it is a FIFO, not a regular file"));
     }},
    {"FilesTheGameCreatesArePrivate",
     [](Fixture&) { umask(022); },
     MainMenu,
     {},
     0,
     "",
     [](Fixture& f, const GameRun&) {
       // Under the umask 022 set above, a file created with the usual mode 0666 would end up as
       // 0644, so the expected 0600 has to come from the game itself. The script reaches the main
       // menu, so the event file exists too.
       for (const fs::path& file : {f.store(), f.folder / "stomptown.log", EventFile(f)})
         EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
     }},
};

class FileFaults : public ::testing::TestWithParam<FileFault> {
 protected:
  void SetUp() override {
    fixture.folder = root.Path() / "data";
    fs::create_directory(fixture.folder);
    // Set explicitly, because the mode of a new folder depends on the umask, and one that others
    // can write to would bring its own warning into every case.
    fs::permissions(fixture.folder, fs::perms::owner_all);
  }
  void TearDown() override {
    // The store is let go before the folder under it is removed.
    fixture.held.reset();
    MakeWritableAgain(fixture.folder);
  }
  test::TemporaryFolder root;  // removed after the tear-down made it writable again
  Fixture fixture;
};

TEST_P(FileFaults, ExitWithTheReasonAndLeaveThePlayersDataAlone) {
  const FileFault& fault = GetParam();
  fault.setUp(fixture);
  // GTEST_SKIP inside setUp returns only from that function, so the test has to ask here and stop
  // itself.
  if (IsSkipped()) return;
  // args is called after setUp because it may write a script file or use paths that setUp
  // prepared.
  const GameRun run = RunGame(fixture.folder, fault.args(fixture), fault.limits);
  EXPECT_EQ(run.exitCode, fault.exitCode) << run.err;
  EXPECT_THAT(run.err, HasSubstr(fault.errHas));
  fault.check(fixture, run);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FileFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FileFault>& param) { return param.param.name; });

}  // namespace
