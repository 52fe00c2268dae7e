// The SQLite store on a disk with little room, simulated inside SQLite: a file system layer in front
// of the system's one refuses any write that would take the store's files (the database and its
// journal) past a quota, as a full disk does. And the store beside another reader that holds the
// file's write lock for a moment.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

// ---- A quota on the bytes of every file opened through the "quota" file system layer

struct Quota {
  sqlite3_int64 limit = 0;
  std::map<std::string, sqlite3_int64> sizes;  // by full file name
  sqlite3_int64 Used() const {
    sqlite3_int64 used = 0;
    for (const auto& [name, size] : sizes) used += size;
    return used;
  }
};

Quota* theQuota = nullptr;
sqlite3_vfs* realVfs = nullptr;

struct QuotaFile {
  sqlite3_file base;
  sqlite3_file* real;
  std::string* name;  // null for a file without a name (a temporary one): not counted
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<QuotaFile*>(file)->real; }

void Measure(sqlite3_file* file) {
  auto* quota = reinterpret_cast<QuotaFile*>(file);
  sqlite3_int64 size = 0;
  if (quota->name && quota->real->pMethods->xFileSize(quota->real, &size) == SQLITE_OK)
    theQuota->sizes[*quota->name] = size;
}

int Close(sqlite3_file* file) {
  auto* quota = reinterpret_cast<QuotaFile*>(file);
  const int result = quota->real->pMethods->xClose(quota->real);
  delete quota->name;
  return result;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  auto* quota = reinterpret_cast<QuotaFile*>(f);
  if (quota->name) {
    const sqlite3_int64 size = theQuota->sizes[*quota->name];
    const sqlite3_int64 grown = std::max(size, offset + amount);
    // As on a real disk, bytes a file already has can always be written again.
    if (grown > size && theQuota->Used() - size + grown > theQuota->limit) return SQLITE_FULL;
  }
  const int result = Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
  Measure(f);
  return result;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  const int result = Real(f)->pMethods->xTruncate(Real(f), size);
  Measure(f);
  return result;
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  const int result = Real(f)->pMethods->xFileControl(Real(f), op, arg);
  Measure(f);
  return result;
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory-mapped reads: every byte goes through Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kQuotaMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* quota = reinterpret_cast<QuotaFile*>(file);
  quota->real = reinterpret_cast<sqlite3_file*>(quota + 1);
  quota->name = nullptr;
  quota->base.pMethods = nullptr;
  const int result = realVfs->xOpen(realVfs, name, quota->real, flags, outFlags);
  if (result != SQLITE_OK) return result;
  quota->base.pMethods = &kQuotaMethods;
  if (name) quota->name = new std::string(name);
  Measure(file);
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const int result = realVfs->xDelete(realVfs, name, syncDir);
  if (result == SQLITE_OK) theQuota->sizes.erase(name);
  return result;
}

// While it lives, every database opened without a named file system layer has this quota.
class QuotaDisk {
 public:
  explicit QuotaDisk(sqlite3_int64 limit) {
    quota.limit = limit;
    theQuota = &quota;
    realVfs = sqlite3_vfs_find(nullptr);
    vfs = *realVfs;
    vfs.zName = "quota";
    vfs.szOsFile = static_cast<int>(sizeof(QuotaFile)) + realVfs->szOsFile;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    sqlite3_vfs_register(&vfs, 1);
  }
  ~QuotaDisk() {
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(realVfs, 1);
    theQuota = nullptr;
  }
  QuotaDisk(const QuotaDisk&) = delete;
  QuotaDisk& operator=(const QuotaDisk&) = delete;

  Quota quota;

 private:
  sqlite3_vfs vfs{};
};

// SQLite hands out a file of szOsFile bytes aligned for pointers; the real one follows a QuotaFile.
static_assert(sizeof(QuotaFile) % alignof(void*) == 0, "the real file after it must be aligned");

// ---- One level of the bot's road, as the game writes it: the choice, then the result.
void PlayLevel(PreferenceStore& store, int level, std::int32_t& coins) {
  {
    Transaction choice(store);
    store.SetInt("dLevel_1", level % 10);
    store.SetInt("dCity", 1);
    store.SetInt("dRural", 0);
  }
  {
    Transaction result(store);
    coins += 512;
    store.SetInt("Earning", coins);
    store.SetInt("dLevel_1", level % 10 + 1);
    store.SetInt("UnlocLeveld_1", level % 10 + 2);
    store.SetString("LastRewardTime", "2027-01-03T12:00:00.0000000+00:00 level " + std::to_string(level));
  }
}

struct SmallDisk : ::testing::Test {
  test::TemporaryFolder folder;
  test::LogCapture log;
  std::filesystem::path file = folder.Path() / "prefs.sqlite3";

  bool Logged(const std::string& text) const {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const test::LogLine& line) {
      return line.message.find(text) != std::string::npos;
    });
  }
};

// The database and a journal of 16 pages take about 80 KB; SQLite's default journal alone grows to
// 4 MB before it is folded back.
TEST_F(SmallDisk, KeepsEveryChangeOfAHundredLevelsIn100KB) {
  std::int32_t coins = 500;
  {
    QuotaDisk disk(100 * 1024);
    OpenResult opened = OpenSqliteStore(file);
    ASSERT_NE(opened.store, nullptr) << opened.message;
    for (int level = 0; level < 100; ++level) {
      PlayLevel(*opened.store, level, coins);
      ASSERT_EQ(opened.store->UnsavedReason(), "") << "level " << level;
    }
    EXPECT_LE(disk.quota.Used(), disk.quota.limit);
  }
  EXPECT_FALSE(Logged("could not save"));
  OpenResult reopened = OpenSqliteStore(file);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->GetInt("Earning"), coins);
  EXPECT_EQ(reopened.store->GetString("LastRewardTime"), "2027-01-03T12:00:00.0000000+00:00 level 99");
}

// A disk filled by something else refuses the store's writes; once a little room comes back (far
// less than the 4 MB SQLite's default journal would want), the next change saves everything.
TEST_F(SmallDisk, SavesAgainAtTheNextChangeOnceALittleRoomIsBack) {
  std::int32_t coins = 500;
  QuotaDisk disk(1024 * 1024);
  OpenResult opened = OpenSqliteStore(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  PreferenceStore& store = *opened.store;
  PlayLevel(store, 0, coins);
  ASSERT_EQ(store.UnsavedReason(), "");

  disk.quota.limit = disk.quota.sizes.at(file.string());  // the database fits, no journal does
  PlayLevel(store, 1, coins);
  EXPECT_NE(store.UnsavedReason(), "") << "a full disk took the write";
  disk.quota.limit += 16 * 1024;
  for (int level = 2; level < 200; ++level) {
    PlayLevel(store, level, coins);
    ASSERT_EQ(store.UnsavedReason(), "") << "level " << level;
  }
  EXPECT_TRUE(Logged("saving works again"));
  opened.store.reset();
  OpenResult reopened = OpenSqliteStore(file);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->GetInt("Earning"), coins);
}

// Another program that holds the write lock for a moment (an sqlite3 shell in a transaction)
// delays the write instead of refusing it.
TEST_F(SmallDisk, AnotherWriterHoldingTheLockDelaysAWriteInsteadOfLosingIt) {
  OpenResult opened = OpenSqliteStore(file);
  ASSERT_NE(opened.store, nullptr) << opened.message;
  opened.store->SetInt("Earning", 1);
  std::promise<void> locked;
  std::thread other([&] {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  locked.get_future().wait();
  opened.store->SetInt("Earning", 2);
  other.join();
  EXPECT_EQ(opened.store->UnsavedReason(), "");
  EXPECT_FALSE(Logged("could not save"));
}

}  // namespace
}  // namespace engine::prefs
