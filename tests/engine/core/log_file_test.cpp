// The log file: only a regular file of its own name, rotated at its size limit, one line per entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Binary mode gives the bytes as they are on disk, so line ends can be counted. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of the members matters: `folder` is initialised from `temporary`, and `file` from
// `folder`.
struct LogFile : ::testing::Test {
  test::TemporaryFolder temporary;
  const fs::path folder = temporary.Path();
  const fs::path file = folder / "stomptown.log";
  test::LogCapture log;

  // Runs before the fixture's members are destroyed, so the file is closed before the temporary
  // folder goes, also when an ASSERT ended the test early.
  void TearDown() override { engine::log::CloseFile(); }
};

TEST_F(LogFile, NeverWritesThroughASymbolicLink) {
  const fs::path target = folder / "someone-elses-file";
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, file);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine::log::OpenFile(file));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("symbolic link"));
  // Logging after a refused open must still work and must not reach the link's target.
  engine::log::Info("TEST", "a line");
  EXPECT_EQ(ReadFile(target), "keep me");
}

TEST_F(LogFile, RotatesAtItsLimitKeepingOneOlderFile) {
  ASSERT_TRUE(engine::log::OpenFile(file));
  const std::string chunk(1000, 'x');
  // Each entry is longer than its 1000 byte chunk, so this many lines write more than three times
  // the limit. That forces at least two rotations, and the second has to replace the older file
  // instead of adding a ".2".
  const std::uintmax_t lines = 3 * engine::log::kMaxFileBytes / chunk.size();
  for (std::uintmax_t i = 0; i < lines; ++i) engine::log::Info("TEST", i, " ", chunk);
  engine::log::CloseFile();
  const fs::path older = folder / "stomptown.log.1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_FALSE(fs::exists(folder / "stomptown.log.2"));
  EXPECT_LE(fs::file_size(file), engine::log::kMaxFileBytes);
  EXPECT_LE(fs::file_size(older), engine::log::kMaxFileBytes);
  // A rotation comes only when the next line would not fit, so the older file ends less than two
  // chunks below the limit.
  EXPECT_GT(fs::file_size(older), engine::log::kMaxFileBytes - 2 * chunk.size());
  // The last line written must be in the current file, not in the rotated one.
  EXPECT_THAT(ReadFile(file), HasSubstr(" " + std::to_string(lines - 1) + " "));

  // A file already at its limit is rotated when it is opened.
  std::ofstream(file, std::ios::app) << std::string(engine::log::kMaxFileBytes, 'y');
  ASSERT_TRUE(engine::log::OpenFile(file));
  engine::log::Info("TEST", "fresh");
  EXPECT_THAT(ReadFile(file), EndsWith("TEST: fresh\n"));
  EXPECT_THAT(ReadFile(file), Not(HasSubstr("yyy")));
}

TEST_F(LogFile, OneEntryIsOneLineOfASaneLength) {
  ASSERT_TRUE(engine::log::OpenFile(file));
  engine::log::Info("APP", "there is no scene '", std::string(100 * 1024, 's'), "'");
  engine::log::Info("APP", "there is no scene 'x\n2026-12-23T00:00:00.000Z ERROR PREFS: faked'");
  engine::log::CloseFile();
  const std::string written = ReadFile(file);
  // Two entries give two line ends, although the second message has a line break of its own.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
  EXPECT_LT(written.size(), 2 * engine::log::kMaxMessageBytes + 200);
  EXPECT_THAT(written, HasSubstr("more bytes)"));
  // The line break inside the message is written as the four characters \x0a, so text in a message
  // cannot start a line that looks like another entry.
  EXPECT_THAT(written, HasSubstr("'x\\x0a2026"));
  ASSERT_EQ(log.lines.size(), 2u);
  // The captured lines are shortened too, not just those in the file. The 40 bytes leave room for
  // the note of how much was cut.
  EXPECT_LT(log.lines[0].message.size(), engine::log::kMaxMessageBytes + 40);
}

}  // namespace
