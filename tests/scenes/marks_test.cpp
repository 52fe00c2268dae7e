// The marks of the target kinds and the captors: each its own shape and letter in both palettes,
// the colour-blind-safe palette's colours apart under every simulated dichromacy, and the HUD's
// counters and the guidance's markers built with the palette the settings choose.
#include "scenes/feel/marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/settings/settings.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/kit/hud.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"
#include "tools/colour-vision/simulate.h"

namespace {

using scenes::feel::Mark;
using scenes::feel::Palette;

// Both palettes, so that the uniqueness test checks each one on its own.
constexpr Palette kPalettes[] = {Palette::Standard, Palette::ColourSafe};

// The target marks keep the order of `TargetMarks` and the captor's mark comes last. The two
// palettes' lists can therefore be compared index by index.
std::vector<Mark> AllMarks(Palette palette) {
  const auto& targets = scenes::feel::TargetMarks(palette);
  std::vector<Mark> marks(targets.begin(), targets.end());
  marks.push_back(scenes::feel::CaptorMark(palette));
  return marks;
}

// A regular polygon looks the same turned by a multiple of 360 / sides; a circle at any turn.
std::pair<int, int> Outline(const Mark& mark) {
  // Fewer than three sides counts as a circle. Its rotation is dropped, so two circles turned
  // differently are still the same shape, and the division below never sees zero sides.
  if (mark.sides < 3) return {0, 0};
  const float symmetry = 360.0f / static_cast<float>(mark.sides);
  // The turn left over is kept in whole tenths of a degree, so outlines compare exactly as
  // integers. A square turned by 45 gives {4, 450}, while one turned by 90 gives {4, 0}, the same
  // as an unturned square.
  return {mark.sides, static_cast<int>(std::lround(std::fmod(mark.rotation, symmetry) * 10))};
}

colour_vision::Rgb Rgb(engine::UiColor c) { return {c.r, c.g, c.b}; }

TEST(Marks, EachKindHasItsOwnShapeAndLetterTheSameInBothPalettes) {
  for (const Palette palette : kPalettes) {
    // The sets start empty for each palette: a shape or letter may not repeat within a palette,
    // but must come back in the other one.
    std::set<std::pair<int, int>> outlines;
    std::set<std::string> letters;
    for (const Mark& mark : AllMarks(palette)) {
      // `insert(...).second` is false when the value was already in the set, so a repeat fails at
      // the second mark that has it.
      EXPECT_TRUE(outlines.insert(Outline(mark)).second) << mark.letter << ": a shape another kind has";
      EXPECT_TRUE(letters.insert(mark.letter).second) << mark.letter;
    }
  }
  const std::vector<Mark> standard = AllMarks(Palette::Standard), safe = AllMarks(Palette::ColourSafe);
  // Only the standard list bounds the loop while both are indexed, so the two palettes must hold
  // the same number of marks.
  for (std::size_t i = 0; i < standard.size(); ++i) {
    EXPECT_EQ(Outline(standard[i]), Outline(safe[i])) << standard[i].letter;
    // The letters are C strings, so the text is compared and not the pointers.
    EXPECT_STREQ(standard[i].letter, safe[i].letter);
  }
}

TEST(Marks, TheColourSafePaletteStaysApartUnderEveryDichromacy) {
  constexpr float kApart = 15;  // CIELAB units: told apart at a glance
  const std::vector<Mark> marks = AllMarks(Palette::ColourSafe);
  for (const auto deficiency :
       {colour_vision::Deficiency::None, colour_vision::Deficiency::Protanopia,
        colour_vision::Deficiency::Deuteranopia, colour_vision::Deficiency::Tritanopia}) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      // Starting at i + 1 visits each pair once and never sets a mark against itself, where the
      // distance would be 0. Four marks, for example, would give six pairs.
      for (std::size_t j = i + 1; j < marks.size(); ++j) {
        // Both colours are simulated before the distance is taken, so it is the difference that
        // viewer would see. `None` is in the list too, which holds ordinary vision to the same
        // limit.
        const float apart =
            colour_vision::Distance(colour_vision::Simulate(Rgb(marks[i].colour), deficiency),
                                    colour_vision::Simulate(Rgb(marks[j].colour), deficiency));
        EXPECT_GE(apart, kApart) << marks[i].letter << " and " << marks[j].letter << " under "
                                 << colour_vision::NameOf(deficiency);
      }
    }
  }
}

TEST(Marks, TheSimulationMatchesKnownValues) {
  // Pure red turns dark olive for a protanope and stays near grey-white for white in every case.
  const colour_vision::Rgb red = colour_vision::Simulate({1, 0, 0}, colour_vision::Deficiency::Protanopia);
  EXPECT_LT(red[0], 0.5f);
  // Nearly equal red and green channels make a dark yellow, which is the olive meant above.
  EXPECT_NEAR(red[0], red[1], 0.1f) << "red and green are one hue";
  for (const auto deficiency : colour_vision::kDeficiencies) {
    const colour_vision::Rgb white = colour_vision::Simulate({1, 1, 1}, deficiency);
    EXPECT_LT(colour_vision::Distance(white, {1, 1, 1}), 3) << colour_vision::NameOf(deficiency);
  }
  // Black to white spans 100 in CIELAB lightness. This fixes the scale on which the palette test's
  // limit of 15 is measured.
  EXPECT_NEAR(colour_vision::Distance({0, 0, 0}, {1, 1, 1}), 100, 0.5f);
}

// ---------------------------------------------------------------- as built in a level

struct MarksInALevel : ::testing::Test {
  const test::QuietLog quiet;
  // The order of these members matters. `game` is built from `*prefs`, and the world is given the
  // address of `game`, so both are declared before `runtime`. Members are destroyed in reverse, so
  // the runtime goes first, while what it points to still exists.
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::ScriptedSdks sdks;
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();

  MarksInALevel() {
    state::BeginRun();
    world.GetServices().game = &game;
    sdks.ProvideTo(world);
    scenes::RegisterScenes(world, {});
  }
  // Stores the palette, the tutorial flag and the level before loading, so that the scene finds
  // them when it is built. It can be called again in the same world, and each call loads the
  // gameplay scene anew.
  void Play(state::Map map, bool colourSafe) {
    runtime.Settings().Set(engine::kColourSafePalette, colourSafe ? 1 : 0);
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::SelectLevel(*prefs, state::AnimalKind::Tiger, map, 9);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunFrames(world, 2);
  }
};

// `done`: a counter at 0, whose icon greys with its caption.
void ExpectIcon(const engine::Object& icon, const Mark& mark, const std::string& where, bool done = false) {
  const auto* shape = icon.GetComponent<engine::UiShape>();
  // A failed ASSERT leaves only this helper. The test that called it goes on to the next icon,
  // which is why every message carries `where`.
  ASSERT_NE(shape, nullptr) << where;
  EXPECT_EQ(shape->sides, mark.sides) << where;
  EXPECT_EQ(shape->rotationDegrees, mark.rotation) << where;
  if (done) {
    // At 0 only a difference from the kind's own colour is required, not a particular grey. The
    // shape, the turn and the letter must still match.
    EXPECT_NE(shape->color, mark.colour) << where << ": greyed at 0";
  } else {
    EXPECT_EQ(shape->color, mark.colour) << where;
  }
  const engine::Object* letter = icon.Find("Letter");
  ASSERT_NE(letter, nullptr) << where;
  EXPECT_EQ(letter->GetComponent<engine::TextLabel>()->text, mark.letter) << where;
}

// Every object named `name` below `root` (depth first).
void FindNamed(engine::Object& root, const std::string& name, std::vector<engine::Object*>& out) {
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::Object& child = *root.Child(i);
    // A match is added before its own descendants are searched, and the search goes on below it.
    // The result is in tree order, which the marker check relies on when it pairs markers with
    // marks by index. The root itself is never tested.
    if (child.Name() == name) out.push_back(&child);
    FindNamed(child, name, out);
  }
}

TEST_F(MarksInALevel, EveryCounterAndEveryMarkerShowsItsKindsIconInThePaletteChosen) {
  for (const state::Map map : {state::Map::City, state::Map::Village}) {
    for (const bool colourSafe : {false, true}) {
      Play(map, colourSafe);
      const Palette palette = colourSafe ? Palette::ColourSafe : Palette::Standard;
      const std::string where = std::string(map == state::Map::City ? "City" : "Village") +
                                (colourSafe ? ", colour-safe" : ", standard");
      engine::Object* hud = world.Find("HUD");
      ASSERT_NE(hud, nullptr);
      int counters = 0;
      // A target without a counter in this level yields no slots and is passed over. The minimum
      // count after the loop keeps the test from passing when no counters are found.
      for (const gameplay::Target target : gameplay::kAllTargets) {
        std::vector<engine::Object*> slots;
        FindNamed(*hud, scenes::kit::CounterCaption(target), slots);
        for (engine::Object* slot : slots) {
          const engine::Object* icon = slot->Find("Icon");
          ASSERT_NE(icon, nullptr) << where << ": " << slot->Name();
          const std::size_t index = gameplay::Index(target);
          // This reads as (*Instance).*(kCounters[index]): the table holds pointers to members,
          // and the index picks the live controller's counter for this target. Whether the icon
          // should be grey thus follows from the level's real state.
          const bool done = *GameController::Instance.*GameController::kCounters[index] <= 0;
          ExpectIcon(*icon, scenes::feel::TargetMarks(palette)[index], where + " counter", done);
          ++counters;
        }
      }
      EXPECT_GE(counters, 3) << where;
      std::vector<engine::Object*> markers;
      FindNamed(*hud, "Marker", markers);
      // The exact count must hold before the loop, which uses each marker's position in the tree
      // as the index of its target's mark. A missing or extra marker would shift the pairs or run
      // past the marks.
      ASSERT_EQ(markers.size(), gameplay::kTargetCount) << where;
      for (std::size_t i = 0; i < markers.size(); ++i)
        ExpectIcon(*markers[i]->Find("Icon"), scenes::feel::TargetMarks(palette)[i], where + " marker");
      std::vector<engine::Object*> captor;
      FindNamed(*hud, "CaptorMarker", captor);
      // Exactly one is required, so `front()` below is valid and a duplicate marker is caught.
      ASSERT_EQ(captor.size(), 1u) << where;
      ExpectIcon(*captor.front()->Find("Icon"), scenes::feel::CaptorMark(palette), where + " captor marker");
    }
  }
}

}  // namespace
