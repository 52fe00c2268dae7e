// The store against a game killed at random while it writes: every write the store acknowledged is
// on disk afterwards, and the file always opens without being moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

constexpr int kKills = 100;
constexpr int kKeys = 20;

// One acknowledged write: key index and the value now stored under it.
struct Ack {
  std::int32_t key;
  std::int32_t value;
};

// Writes ever larger values under kKeys keys, a text now and then, and reports each write once the
// store has it on disk; runs until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int pipe, std::int32_t firstValue) {
  OpenResult opened = OpenSqliteStore(file);
  if (!opened.store || !opened.movedAside.empty()) _exit(3);
  const Ack ready{-1, 0};
  if (write(pipe, &ready, sizeof ready) != sizeof ready) _exit(5);
  for (std::int32_t value = firstValue;; ++value) {
    const Ack ack{value % kKeys, value};
    opened.store->SetInt("key " + std::to_string(ack.key), value);
    if (value % 7 == 0)
      opened.store->SetString("text", std::string(static_cast<std::size_t>(value % 3000), 't'));
    if (!opened.store->Flush()) _exit(4);
    if (write(pipe, &ack, sizeof ack) != sizeof ack) _exit(5);
  }
}

TEST(SqliteStoreKilled, LosesNoAcknowledgedWriteAndStaysReadable) {
  test::TemporaryFolder folder;
  test::LogCapture log;
  const std::filesystem::path file = folder.Path() / "prefs.db";
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayUs(200, 6000);
  std::map<std::int32_t, std::int32_t> acknowledged;  // key index -> value
  std::int32_t next = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file, fds[1], next);
    }
    close(fds[1]);
    // The kill lands among the writes, however slowly the store opened on a busy machine.
    Ack ack{};
    ASSERT_EQ(read(fds[0], &ack, sizeof ack), static_cast<ssize_t>(sizeof ack)) << "the writer did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
      acknowledged[ack.key] = ack.value;
      next = std::max(next, ack.value + 1);
    }
    close(fds[0]);

    OpenResult reopened = OpenSqliteStore(file);
    ASSERT_NE(reopened.store, nullptr) << "after kill " << kill << ": " << reopened.message;
    ASSERT_TRUE(reopened.movedAside.empty()) << "after kill " << kill << " the store was unreadable";
    for (const auto& [key, value] : acknowledged) {
      // A write the kill interrupted after it reached the disk may have landed too: never less.
      ASSERT_GE(reopened.store->GetInt("key " + std::to_string(key)), value) << "after kill " << kill;
    }
    // The next writer starts above anything that may have landed unacknowledged.
    for (const Entry& entry : reopened.store->List()) {
      if (const auto* value = std::get_if<std::int32_t>(&entry.value)) next = std::max(next, *value + 1);
    }
  }
  EXPECT_GT(acknowledged.size(), 0u) << "no write was ever acknowledged";
}

}  // namespace
}  // namespace engine::prefs
