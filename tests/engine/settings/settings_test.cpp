// The engine's settings file: read with bad lines ignored, written whole on every change.
#include "engine/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and counts the warnings logged while it runs. The member order
// matters: folder refers into temporary, file is built from folder, and the hook writes to
// warnings.
struct SettingsFile : ::testing::Test {
  test::TemporaryFolder temporary;
  const fs::path& folder = temporary.Path();
  fs::path file = folder / "settings.txt";
  int warnings = 0;
  test::LogHook hook{[this](engine::log::Level level, std::string_view, std::string_view) {
    if (level == engine::log::Level::Warning) ++warnings;
  }};
  // The stream is a temporary, so it is flushed and closed by the end of the statement and the
  // next Open sees the whole text. Opening it truncates, so nothing of an earlier case remains.
  void WriteFile(const std::string& text) { std::ofstream(file) << text; }
  std::string ReadFile() const {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
};

TEST_F(SettingsFile, AbsentReadsTheFallbackAndASetIsWrittenAndReadBack) {
  engine::EngineSettings settings;
  settings.Open(file);
  EXPECT_FALSE(settings.ReducedMotion());
  // The fallback comes back as given: 7 is outside what this key accepts, yet it is not clamped.
  EXPECT_EQ(settings.Get(engine::kReducedMotion, 7), 7);
  EXPECT_TRUE(settings.Set(engine::kReducedMotion, 1));
  // A second object reads the same path, so the value can only have come from disk.
  engine::EngineSettings again;
  again.Open(file);
  EXPECT_TRUE(again.ReducedMotion());
  EXPECT_FALSE(fs::exists(folder / "settings.txt.tmp"));
}

TEST_F(SettingsFile, BadLinesAreIgnoredWithAWarningAndTheRestHolds) {
  struct Case {
    const char* text;
    int expected;  // reduced_motion read back, -1: absent
    int warned;
  };
  // Blank lines, notes and spaces around the key and value cost no warning. In the fifth row the
  // unknown key costs one, and the line after it is still read.
  const Case cases[] = {
      {"reduced_motion=1\n", 1, 0},
      {"# a note\n\n  reduced_motion = 1  \n", 1, 0},
      {"reduced_motion=2\n", -1, 1},           // out of range
      {"reduced_motion=yes\n", -1, 1},         // not a number
      {"colour=4\nreduced_motion=1\n", 1, 1},  // unknown key
      {"reduced_motion\n", -1, 1},             // no value
  };
  for (const Case& each : cases) {
    WriteFile(each.text);
    // The count runs on through the whole test, so it is reset before each Open.
    warnings = 0;
    engine::EngineSettings settings;
    settings.Open(file);
    // The fallback -1 cannot be mistaken for a stored 0 or 1, so it marks the key as absent.
    EXPECT_EQ(settings.Get(engine::kReducedMotion, -1), each.expected) << each.text;
    EXPECT_EQ(warnings, each.warned) << each.text;
  }
}

TEST_F(SettingsFile, AValueIsClampedAndWithoutAFileNothingIsWritten) {
  engine::EngineSettings memory;
  // Without Open there is no file to fail on, so Set reports success and keeps the value in
  // memory. Here 5 is clamped to 1, whereas an out-of-range value read from a file is dropped.
  EXPECT_TRUE(memory.Set(engine::kReducedMotion, 5));
  EXPECT_EQ(memory.Get(engine::kReducedMotion, 0), 1);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsFile, AnUnwritableFileKeepsTheValueForTheRun) {
  engine::EngineSettings settings;
  // The parent folder does not exist, so the write has nowhere to go.
  settings.Open(folder / "missing" / "settings.txt");
  EXPECT_FALSE(settings.Set(engine::kReducedMotion, 1));
  // The same Set again still reports the failure, but the warning count stays at one.
  EXPECT_FALSE(settings.Set(engine::kReducedMotion, 1));
  EXPECT_EQ(warnings, 1) << "logged once";
  EXPECT_TRUE(settings.ReducedMotion());
}

TEST_F(SettingsFile, TheAccessibilityKeysAreReadBackAndTheTextScaleSnapsToItsSteps) {
  struct Case {
    const char* text;
    float scale;
    bool colourSafe;
    bool captions;
  };
  // The file holds percentages: 125 reads as 1.25. 140 lies between 125 and 150 and drops to 1.25,
  // while 200 is ignored and leaves the default 1.0.
  const Case cases[] = {
      {"", 1.0f, false, false},
      {"text_scale=125\ncolour_safe_palette=1\n", 1.25f, true, false},
      {"text_scale=150\ncaptions=1\n", 1.5f, false, true},
      {"text_scale=140\n", 1.25f, false, false},             // between steps: the step below
      {"text_scale=200\ncaptions=2\n", 1.0f, false, false},  // out of range: ignored
  };
  for (const Case& each : cases) {
    WriteFile(each.text);
    engine::EngineSettings settings;
    settings.Open(file);
    EXPECT_FLOAT_EQ(settings.TextScale(), each.scale) << each.text;
    EXPECT_EQ(settings.ColourSafePalette(), each.colourSafe) << each.text;
    EXPECT_EQ(settings.Captions(), each.captions) << each.text;
  }
}

}  // namespace
