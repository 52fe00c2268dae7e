/*
 * Pins how progress is named and read in the preference store: the save keys for maps, levels,
 * unlocks and variants, which animal and map count as chosen, and what happens to stored numbers
 * outside their range. The key functions only build text, while the reading functions take a store
 * and interpret what is in it. Selection flags belong to the run instead, so the test that sets
 * them begins a new run before and after.
 */
#include "state/progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"

using state::AnimalKind;
using state::Map;

namespace {

TEST(ProgressKeys, NamesOfTheSaveFormat) {
  // The full set of map, level and unlock keys, in the order kind, then map.
  std::vector<std::string> built;
  // Map flags are gathered map by map with the kinds inside, so the four City names come before
  // the four Rural ones. The two loops below go kind by kind, which gives "dLevel_1", "dLevel_2",
  // then "bLevel_1".
  for (Map map : state::kAllMaps) {
    for (AnimalKind kind : state::kAllKinds) built.push_back(state::MapFlagKey(kind, map));
  }
  for (AnimalKind kind : state::kAllKinds) {
    for (Map map : state::kAllMaps) built.push_back(state::LevelKey(kind, map));
  }
  for (AnimalKind kind : state::kAllKinds) {
    for (Map map : state::kAllMaps) built.push_back(state::UnlockKey(kind, map));
  }
  EXPECT_THAT(built, ::testing::ElementsAre(
                         "dCity", "bCity", "gCity", "tCity", "dRural", "bRural", "gRural", "tRural",
                         "dLevel_1", "dLevel_2", "bLevel_1", "bLevel_2", "gLevel_1", "gLevel_2", "tLevel_1",
                         "tLevel_2", "UnlocLeveld_1", "UnlocLeveld_2", "UnlocLevelb_1", "UnlocLevelb_2",
                         "UnlocLevelg_1", "UnlocLevelg_2", "UnlocLevelt_1", "UnlocLevelt_2"));
}

TEST(ProgressKeys, VariantKeysAndSharedBearTigerUnlocks) {
  struct Case {
    AnimalKind kind;
    int variant;
    const char* variantKey;
    const char* unlockKey;
  };
  // Bear and Tiger keep separate variant keys but share one set of unlock keys: variant 3 of
  // either is "TigerUnlock3", so an unlock stored for one counts for the other.
  const Case cases[] = {
      {AnimalKind::Dino, 0, "Dino", "DinoUnlock0"},
      {AnimalKind::Bear, 3, "Bear", "TigerUnlock3"},
      {AnimalKind::Gorilla, 12, "Gorilla", "GorillaUnlock12"},
      {AnimalKind::Tiger, 3, "Tiger", "TigerUnlock3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(state::VariantKey(c.kind), c.variantKey);
    EXPECT_EQ(state::VariantUnlockKey(c.kind, c.variant), c.unlockKey);
  }
  EXPECT_EQ(state::Info(AnimalKind::Gorilla).letter, 'g');
}

TEST(ProgressKeys, FirstSelectedKindTakesKindOrder) {
  state::BeginRun();
  EXPECT_EQ(state::FirstSelectedKind(), std::nullopt);
  // Tiger is set before Bear, so the Bear result below shows that the order of the kinds decides,
  // not the order of setting.
  state::SelectionFlag(AnimalKind::Tiger) = 1;
  state::SelectionFlag(AnimalKind::Bear) = 1;
  EXPECT_EQ(state::FirstSelectedKind(), AnimalKind::Bear);
  state::SelectionFlag(AnimalKind::Dino) = 2;  // only 1 means selected
  EXPECT_EQ(state::FirstSelectedKind(), AnimalKind::Bear);
  state::BeginRun();
}

TEST(ProgressKeys, ChosenMapTestsCityFirst) {
  auto prefs = engine::prefs::MakeMemoryStore();
  EXPECT_EQ(state::ChosenMap(*prefs, AnimalKind::Gorilla), std::nullopt);
  prefs->SetInt("gRural", 1);
  EXPECT_EQ(state::ChosenMap(*prefs, AnimalKind::Gorilla), Map::Village);
  // Both Gorilla flags are now 1 and City wins, although Village was stored first. The Dino still
  // has no map, since its keys start with another letter.
  prefs->SetInt("gCity", 1);
  EXPECT_EQ(state::ChosenMap(*prefs, AnimalKind::Gorilla), Map::City);
  EXPECT_EQ(state::ChosenMap(*prefs, AnimalKind::Dino), std::nullopt);
}

TEST(ProgressKeys, StoredIndexOutsideItsListIsNotUsed) {
  auto prefs = engine::prefs::MakeMemoryStore();
  int warnings = 0;
  test::LogHook hook{[&](engine::log::Level, std::string_view, std::string_view) { ++warnings; }};
  // With a list of 10 the usable indexes are 0 to 9, so 10 is the first one refused. A refused
  // index gives no value rather than the nearest valid one, unlike the stored count below.
  const std::pair<int, std::optional<std::size_t>> cases[] = {{0, 0}, {9, 9}, {10, {}}, {-1, {}}, {1000, {}}};
  for (const auto& [stored, expected] : cases) {
    prefs->SetInt("dLevel_1", stored);
    EXPECT_EQ(state::StoredIndex(*prefs, "dLevel_1", 10), expected) << stored;
  }
  // Reads the refused 10 again: the answer is still empty, but no warning is added, so the total
  // stays at three, for 10, -1 and 1000.
  prefs->SetInt("dLevel_1", 10);
  EXPECT_EQ(state::StoredIndex(*prefs, "dLevel_1", 10), std::nullopt);
  EXPECT_EQ(warnings, 3) << "one warning per key and value";
}

TEST(ProgressKeys, StoredCountIsHeldToItsRange) {
  auto prefs = engine::prefs::MakeMemoryStore();
  int warnings = 0;
  test::LogHook hook{[&](engine::log::Level, std::string_view, std::string_view) { ++warnings; }};
  // Values are clamped to 1 through 10 on reading: 11 gives 10, and both 0 and -5 give 1. The 11
  // comes twice to show that its repeat is silent, leaving three warnings for 11, 0 and -5.
  const std::pair<int, int> cases[] = {{1, 1}, {10, 10}, {11, 10}, {0, 1}, {-5, 1}, {11, 10}};
  for (const auto& [stored, expected] : cases) {
    prefs->SetInt("UnlocLevelt_2", stored);
    EXPECT_EQ(state::StoredCount(*prefs, "UnlocLevelt_2", 1, 10), expected) << stored;
    EXPECT_EQ(prefs->GetInt("UnlocLevelt_2"), stored) << "never rewritten";
  }
  EXPECT_EQ(warnings, 3) << "one warning per key and value";
}

}  // namespace
