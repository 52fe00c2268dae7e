// Replays: bot levels recorded and played again give the same checks, outcome, scores and events;
// a varying frame time (a window's) replays the same; a changed input is found at its frame; a
// damaged, truncated or newer file is refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "replay/library.h"
#include "replay/player.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorded_level.h"
#include "tests/support/temporary_folder.h"

namespace {

using state::AnimalKind;
using state::Map;

struct Level {
  AnimalKind kind;
  Map map;
  int index;
};

// Every level of both maps for each kind in an optimised build; a spread of them in the debug
// suite (each kind, both maps, early and late levels with several captors), which runs them
// several times slower.
std::vector<Level> LevelsToReplay() {
  std::vector<Level> levels;
  for (AnimalKind kind : state::kAllKinds) {
    for (Map map : state::kAllMaps) {
      for (int index = 0; index < state::kLevelsPerMap; ++index) levels.push_back({kind, map, index});
    }
  }
#ifndef NDEBUG
  std::vector<Level> spread;
  for (std::size_t i = 0; i < levels.size(); i += 11) spread.push_back(levels[i]);
  return spread;
#else
  return levels;
#endif
}

std::string Name(const Level& level) {
  return std::string(state::Info(level.kind).name) + (level.map == Map::City ? " City " : " Village ") +
         std::to_string(level.index + 1);
}

TEST(Replay, BotLevelsPlayAgainAsRecorded) {
  const test::QuietLog quiet;
  for (const Level& level : LevelsToReplay()) {
    const replay::Replay recorded = test::RecordBotLevel(level.kind, level.map, level.index);
    ASSERT_FALSE(recorded.frames.empty()) << Name(level);
    EXPECT_EQ(recorded.nextScene, "GameOver") << Name(level) << ": the bot ends the level";
    EXPECT_GE(recorded.checks.size(), static_cast<std::size_t>(recorded.summary.gameSeconds)) << Name(level);
    // Through the file, as a replay is played.
    const replay::Decoded decoded = replay::Decode(replay::Encode(recorded));
    ASSERT_TRUE(decoded.ok) << Name(level) << ": " << decoded.error;
    const replay::PlayResult played = replay::PlayHeadless(decoded.replay);
    EXPECT_EQ(played.code, 0) << Name(level) << ": " << played.message;
  }
}

// A window's frames: from 1/144 s to 1/20 s, never twice the same in a row.
float WindowFrame(int frame) {
  static constexpr float kSteps[] = {1 / 60.0f, 1 / 144.0f, 1 / 31.0f, 1 / 75.0f,
                                     1 / 20.0f, 1 / 59.0f,  1 / 90.0f};
  return kSteps[static_cast<std::size_t>(frame * 5 + frame / 7) % std::size(kSteps)];
}

// ... and the window resized twice on the way (the widgets move, and with them what a tap reaches).
TEST(Replay, AWindowsVaryingFrameTimesPlayAgainAsRecorded) {
  const test::QuietLog quiet;
  const replay::Replay recorded = test::RecordBotLevel(AnimalKind::Tiger, Map::City, 8, WindowFrame,
                                                       [](int frame, test::GameWorld& game) {
                                                         if (frame == 200)
                                                           game.sdk.runtime.Ui().SetWindowSize(1280, 720);
                                                         if (frame == 400)
                                                           game.sdk.runtime.Ui().SetWindowSize(1600, 600);
                                                       });
  ASSERT_GT(recorded.frames.size(), 500u);
  EXPECT_NE(recorded.frames[1].deltaTime, recorded.frames[2].deltaTime);
  const auto resizes =
      std::count_if(recorded.inputs.begin(), recorded.inputs.end(),
                    [](const replay::InputEvent& e) { return e.kind == replay::InputKind::WindowResized; });
  EXPECT_EQ(resizes, 2);
  const replay::PlayResult played = replay::PlayHeadless(replay::Decode(replay::Encode(recorded)).replay);
  EXPECT_EQ(played.code, 0) << played.message;
}

// One frame's stick pushed another way: the first check after it differs, and the replay says
// which frame and what.
TEST(Replay, AChangedInputIsFoundAtTheFirstCheckAfterIt) {
  const test::QuietLog quiet;
  replay::Replay recorded = test::RecordBotLevel(AnimalKind::Dino, Map::City, 2);
  ASSERT_GT(recorded.checks.size(), 6u);
  // In the middle of the level, where the animal is on its way (the first seconds wait for GO!).
  const std::size_t check = recorded.checks.size() / 2;
  const std::uint32_t changed = recorded.checks[check].frame + 1;
  for (std::uint32_t f = changed; f < changed + 30; ++f)
    recorded.frames[f].axes[0] = recorded.frames[f].axes[0] > 0 ? -1.0f : 1.0f;
  const replay::PlayResult played = replay::PlayHeadless(recorded);
  EXPECT_EQ(played.code, 1);
  EXPECT_NE(played.message.find("differs at frame " + std::to_string(recorded.checks[check + 1].frame)),
            std::string::npos)
      << played.message;
  EXPECT_NE(played.message.find("places"), std::string::npos) << played.message;
}

TEST(Replay, AShortLevelStaysWellUnderItsSizeBudget) {
  const test::QuietLog quiet;
  const replay::Replay recorded = test::RecordBotLevel(AnimalKind::Bear, Map::City, 9);
  const std::string file = replay::Encode(recorded);
  // A minute of play, bot-driven (its stick moves nearly every frame): a few kilobytes.
  const double perMinute =
      static_cast<double>(file.size()) * 60.0 / std::max(1.0, recorded.summary.gameSeconds);
  EXPECT_LT(perMinute, 40 * 1024) << file.size() << " bytes for " << recorded.summary.gameSeconds << " s";
}

// ---- bad files

std::string GoodFile() {
  replay::Replay replay;
  replay.axisNames = {"Horizontal", "Vertical"};
  replay.buttonNames = {"Attack"};
  replay.frames = {{1 / 60.0f, {0.5f, 1}, 1}, {1 / 60.0f, {0.5f, 1}, 0}};
  replay.inputs = {{1, replay::InputKind::TapBetweenFrames, false, "HUD/Pause"}};
  replay.checks = {{1, {7, 2.5, 0, 1, 2, 500}}};
  replay.analytics = {{0, "game_play"}};
  replay.nextScene = "GameOver";
  return replay::Encode(replay);
}

// The body changed and its checksum made to match: only the reading of the body can tell.
std::string WithBody(const replay::Replay& replay) { return replay::Encode(replay); }

void SetU16(std::string& file, std::size_t at, unsigned value) {
  file[at] = static_cast<char>(value & 0xff);
  file[at + 1] = static_cast<char>(value >> 8);
}

struct BadFile {
  const char* name;
  std::string (*make)();
  const char* reason;
};

const BadFile kBadFiles[] = {
    {"Empty", [] { return std::string(); }, "not a replay file"},
    {"SomethingElse", [] { return std::string("PK\3\4 a zip file, not a replay"); }, "not a replay file"},
    {"CutInTheHeader", [] { return GoodFile().substr(0, 14); }, "truncated: the header"},
    {"CutInTheBody", [] { return GoodFile().substr(0, GoodFile().size() - 5); }, "truncated:"},
    {"NewerVersion",
     [] {
       std::string file = GoodFile();
       SetU16(file, 8, replay::kFormatVersion + 1);
       return file;
     },
     "made by a newer version of the game"},
    {"VersionZero",
     [] {
       std::string file = GoodFile();
       SetU16(file, 8, 0);
       return file;
     },
     "damaged: its format version is 0"},
    {"AByteChanged",
     [] {
       std::string file = GoodFile();
       file[file.size() - 3] = static_cast<char>(file[file.size() - 3] ^ 0x40);
       return file;
     },
     "damaged: its checksum"},
    {"BytesAfterTheBody", [] { return GoodFile() + "xx"; }, "damaged: bytes follow its body"},
    {"AnAxisOutOfRange",
     [] {
       replay::Replay replay = replay::Decode(GoodFile()).replay;
       replay.frames[1].axes[1] = 3;
       return WithBody(replay);
     },
     "damaged: an axis value is out of range"},
    {"AFrameTooLong",
     [] {
       replay::Replay replay = replay::Decode(GoodFile()).replay;
       replay.frames[0].deltaTime = 9;
       return WithBody(replay);
     },
     "damaged: a frame time is out of range"},
    {"AnEventPastTheEnd",
     [] {
       replay::Replay replay = replay::Decode(GoodFile()).replay;
       replay.checks[0].frame = 40;
       return WithBody(replay);
     },
     "damaged: one of the checks lies past the last frame"},
    {"AnUnnamedButton",
     [] {
       replay::Replay replay = replay::Decode(GoodFile()).replay;
       replay.frames[0].buttonsDown = 4;
       return WithBody(replay);
     },
     "damaged: a frame presses a button that has no name"},
};

class ReplayFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReplayFile, IsRefusedWithTheReason) {
  const replay::Decoded decoded = replay::Decode(GetParam().make());
  EXPECT_FALSE(decoded.ok);
  EXPECT_NE(decoded.error.find(GetParam().reason), std::string::npos) << decoded.error;
}

INSTANTIATE_TEST_SUITE_P(Bad, ReplayFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReplayFile, ReadsBackWhatWasWritten) {
  const replay::Decoded decoded = replay::Decode(GoodFile());
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(replay::Encode(decoded.replay), GoodFile());
  EXPECT_EQ(decoded.replay.inputs[0].path, "HUD/Pause");
  EXPECT_EQ(decoded.replay.checks[0].state.coins, 500);
}

TEST(ReplayFile, AnInputThisGameDoesNotHaveIsRefusedBeforeAnythingIsBuilt) {
  replay::Replay replay = replay::Decode(GoodFile()).replay;
  replay.buttonNames = {"Jump"};
  const replay::PlayResult played = replay::PlayHeadless(replay);
  EXPECT_EQ(played.code, 2);
  EXPECT_NE(played.message.find("'Jump'"), std::string::npos) << played.message;
}

// ---- the folder

TEST(ReplayFolder, KeepsTheLastTwentyAndFindsThemByIdOrLatest) {
  const test::TemporaryFolder data;
  const std::filesystem::path folder = replay::ReplayFolder(data.Path());
  const replay::Replay replay = replay::Decode(GoodFile()).replay;
  std::string why;
  for (int i = 0; i < 23; ++i) ASSERT_TRUE(replay::Save(folder, replay, why)) << why;
  const std::vector<replay::Entry> kept = replay::ListFiles(folder);
  ASSERT_EQ(kept.size(), replay::kKept);
  EXPECT_EQ(kept.front().id, 4u);
  EXPECT_EQ(kept.back().id, 23u);
  for (const auto& item : std::filesystem::directory_iterator(folder))
    EXPECT_FALSE(item.path().filename().string().starts_with(".")) << "a temporary file was left behind";
  EXPECT_EQ(replay::Resolve(folder, "latest", why), kept.back().file);
  EXPECT_EQ(replay::Resolve(folder, "4", why), kept.front().file);
  EXPECT_FALSE(replay::Resolve(folder, "3", why));
  EXPECT_NE(why.find("there is no replay 3"), std::string::npos) << why;
  EXPECT_TRUE(replay::Load(kept.back().file).ok);
}

}  // namespace
