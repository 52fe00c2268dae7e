// Texttyper: one step per UTF-16 unit, the first shown at once, a click 0.125 s after each.
#include "gameplay/texttyper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/support/level_fixture.h"

namespace {

using ::testing::ElementsAre;

// A power of two is exact in float, so the sum of eight steps has no rounding error that could
// move a click to frame 9.
constexpr float kStep = 1.0f / 64;  // 0.125 s is exactly 8 frames

struct TexttyperTest : ::testing::Test {
  test::LevelWorld level;
  engine::Ref<engine::TextLabel> label;

  void Type(std::string text) {
    // The text is captured by value because the callback is stored and called later, from
    // LoadLevel. The label gets its text before Texttyper is added, so the component finds it
    // complete.
    level.onBuild = [this, text](test::LevelScene& scene) {
      engine::Object& story = scene.world.CreateObject("Story", &scene.scenery);
      label = engine::Ref<engine::TextLabel>(story.AddComponent<engine::TextLabel>());
      label->text = text;
      story.AddComponent<Texttyper>();
    };
    level.LoadLevel();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) level.world.Frame(kStep);
  }
  // Frames (since the level loaded) at which a typing click started.
  std::vector<std::uint64_t> ClickFrames() const {
    std::vector<std::uint64_t> frames;
    for (const auto& play : level.audioOutput->Plays()) {
      if (play.clip == "click") frames.push_back(play.frame);
    }
    return frames;
  }
};

TEST_F(TexttyperTest, TypesOneCharacterPerStepWithAClickAfterEach) {
  Type("abc");
  EXPECT_EQ(label->text, "a") << "the first character shows at once";
  Frames(7);
  EXPECT_EQ(label->text, "a");
  EXPECT_TRUE(ClickFrames().empty());
  Frames(1);
  EXPECT_EQ(label->text, "ab") << "the next character comes with the first click";
  // This makes 48 frames in all. Typing that failed to stop would also click at 32, 40 and 48; the
  // click at 24 follows the last character and changes no text.
  Frames(40);
  EXPECT_EQ(label->text, "abc");
  EXPECT_THAT(ClickFrames(), ElementsAre(8u, 16u, 24u));
}

TEST_F(TexttyperTest, EmptyTextGivesNoClicks) {
  Type("");
  Frames(40);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(ClickFrames().empty());
}

TEST_F(TexttyperTest, CountsUtf16UnitsButShowsWholeCharacters) {
  Type("\xC3\xA9\xF0\x9F\x98\x80");  // U+00E9, then U+1F600 (two UTF-16 units)
  Frames(8);
  // The first unit of the pair already shows the whole character. The second still takes a step
  // and a click, which makes three clicks for two characters.
  EXPECT_EQ(label->text, "\xC3\xA9\xF0\x9F\x98\x80");
  Frames(40);
  EXPECT_EQ(ClickFrames().size(), 3u);
}

TEST_F(TexttyperTest, StopsWhenItsObjectIsDeactivated) {
  Type("abcdef");
  // One frame past the first click; the next would come at frame 16, after the object is switched
  // off.
  Frames(9);
  level.world.Find("Scenery/Story")->SetActive(false);
  Frames(60);
  EXPECT_EQ(label->text, "ab");
  EXPECT_EQ(ClickFrames().size(), 1u);
}

TEST(TexttyperSteps, OneEntryPerUtf16UnitAndReplacementForBrokenBytes) {
  // The empty last entry is the second unit of the surrogate pair: it adds no text but keeps its
  // place in the timing.
  EXPECT_THAT(Texttyper::TypingSteps("a\xC3\xA9\xF0\x9F\x98\x80"),
              ElementsAre("a", "\xC3\xA9", "\xF0\x9F\x98\x80", ""));
  const std::string replacement = "\xEF\xBF\xBD";
  // A stray continuation byte, a truncated sequence, an overlong form and an encoded surrogate.
  EXPECT_THAT(Texttyper::TypingSteps("\x80x"), ElementsAre(replacement, "x"));
  // Broken input gives one replacement for each byte, not one for the whole sequence, so two bytes
  // here make two steps.
  EXPECT_THAT(Texttyper::TypingSteps("\xE2\x82"), ElementsAre(replacement, replacement));
  EXPECT_THAT(Texttyper::TypingSteps("\xC0\xAF"), ElementsAre(replacement, replacement));
  EXPECT_THAT(Texttyper::TypingSteps("\xED\xA0\x80"), ElementsAre(replacement, replacement, replacement));
  EXPECT_TRUE(Texttyper::TypingSteps("").empty());
}

}  // namespace
