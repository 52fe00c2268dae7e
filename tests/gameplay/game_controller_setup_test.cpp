// The level set-up: tutorial, sound, the prepared kinds, their maps, levels and targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "gameplay/animal_attack.h"
#include "gameplay/game_controller.h"
#include "gameplay/object_break.h"
#include "tests/support/level_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using state::AnimalKind;
using state::Map;
using ::testing::ElementsAre;
using Counters = std::array<int, 6>;  // male, sheep, rabbit, cow, bus, building

// kCounters holds pointers to the six counter members; reading them through it gives an array in
// the order named at Counters, which can be compared in one go.
Counters CountersOf(const GameController& c) {
  Counters out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = c.*GameController::kCounters[i];
  return out;
}

// For unit quaternions, q and -q are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so the limit allows about 0.16 degrees.
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; }

bool Active(const GameController::ObjectRef& object) { return object && object->ActiveSelf(); }

struct GameControllerSetUp : ::testing::Test {
  test::LevelWorld level;
  // Selections and stored values have to be in place before this call: the controller reads them
  // in the one frame run here.
  GameController& Play() {
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    return level.Controller();
  }
};

// One row: what the player chose, then the counters and the event name the set-up has to produce.
// variant is an index into the kind's two player objects.
struct RowCase {
  AnimalKind kind;
  Map map;
  int level;
  int variant;
  Counters counters;
  const char* event;
};

TEST(GameControllerSetUpRows, PreparesTheChosenKindMapAndLevelFromTheTargetTable) {
  const RowCase cases[] = {
      {AnimalKind::Dino, Map::City, 0, 1, {1, 0, 0, 0, 0, 0}, "dinocity_gmply0"},
      {AnimalKind::Dino, Map::City, 5, 0, {0, 0, 0, 0, 2, 2}, "dinocity_gmply5"},
      {AnimalKind::Bear, Map::City, 1, 1, {2, 0, 0, 0, 0, 0}, "bearcity_gmply1"},
      {AnimalKind::Gorilla, Map::City, 7, 0, {2, 0, 0, 0, 2, 3}, "gorllacity_gmply7"},
      {AnimalKind::Tiger, Map::City, 9, 1, {0, 0, 0, 0, 2, 2}, "tigercity_gmply9"},
      {AnimalKind::Dino, Map::Village, 4, 0, {0, 3, 0, 2, 0, 0}, "dinovilg_gmply4"},
      {AnimalKind::Bear, Map::Village, 9, 0, {0, 2, 3, 2, 0, 0}, "bearvilg_gmply9"},
      {AnimalKind::Gorilla, Map::Village, 0, 1, {0, 0, 2, 0, 0, 0}, "gorllavilg_gmply0"},
      {AnimalKind::Tiger, Map::Village, 1, 0, {0, 0, 0, 2, 0, 0}, "tigervilg_gmply1"},
      {AnimalKind::Tiger, Map::Village, 9, 1, {1, 2, 3, 2, 0, 0}, "tigervilg_gmply9"},
  };
  for (const RowCase& row : cases) {
    // A new world per row, since the events, active objects and counters checked below must come
    // from this row alone.
    test::LevelWorld fresh;
    fresh.Select(row.kind, row.map, row.level, row.variant);
    fresh.LoadLevel();
    test::RunFrames(fresh.world, 1);
    GameController& c = fresh.Controller();
    // Slots gives pointers to members, first those of the kind, then those of the kind on one map.
    // This lets the same checks run for every row through .* on the controller.
    const auto& slots = GameController::Slots(row.kind);
    const auto& mapSlots = GameController::Slots(row.kind, row.map);
    const bool city = row.map == Map::City;
    const auto index = static_cast<std::size_t>(row.level);
    SCOPED_TRACE(row.event);

    EXPECT_EQ(CountersOf(c), row.counters);
    // The level's own event comes first, game_play after it, and nothing else is raised.
    EXPECT_THAT(fresh.sdks.analytics.Events(), ElementsAre(row.event, "game_play"));
    engine::Object* player = (c.*slots.currentPlayer).Get();
    ASSERT_EQ(player, (c.*slots.players)[static_cast<std::size_t>(row.variant)].Get());
    EXPECT_TRUE(player->ActiveSelf());
    // With two variants, 0 and 1, 1 - variant is the one not chosen.
    EXPECT_FALSE((c.*slots.players)[static_cast<std::size_t>(1 - row.variant)]->ActiveSelf());
    EXPECT_TRUE(Near(player->Position(), test::LevelWorld::SpawnPosition(row.kind, row.map, row.level)));
    EXPECT_TRUE(Near(player->Rotation(), test::LevelWorld::SpawnRotation(row.kind, row.map, row.level)));
    EXPECT_EQ(c.anim.Get(), player->GetComponent<engine::Animator>());
    EXPECT_TRUE(Active((c.*mapSlots.levels)[index]));
    EXPECT_TRUE(Active((c.*mapSlots.panels)[index]));
    EXPECT_TRUE(Active(c.*mapSlots.kindAndMap));
    EXPECT_EQ(Active(c.City), city);
    EXPECT_EQ(Active(c.Village), !city);
    EXPECT_EQ(Active(c.Citytextbar), city);
    EXPECT_EQ(Active(c.Villagetextbar), !city);
    EXPECT_EQ(c.LevelIndexField(row.kind, row.map), row.level);
    // The remainder makes the neighbour wrap: for level 9 it is (9 + 1) % 10 = 0, still inside the
    // list.
    EXPECT_FALSE(Active((c.*mapSlots.levels)[(index + 1) % 10])) << "only the chosen level object";
  }
}

TEST_F(GameControllerSetUp, TwoSelectedKindsGiveTheUnionOfTheirRowsWithTheLaterKindWinning) {
  level.Select(AnimalKind::Dino, Map::City, 2);
  level.Select(AnimalKind::Bear, Map::City, 1, 1);
  GameController& c = Play();
  // Dino's City level 2 sets male 1 and bus 2, Bear's level 1 sets male 2. Counters are
  // overwritten, not added, so male is 2 and not 3, and bus stays at 2 because Bear's row does not
  // set it.
  EXPECT_EQ(CountersOf(c), (Counters{2, 0, 0, 0, 2, 0}));
  EXPECT_THAT(level.sdks.analytics.Events(), ElementsAre("dinocity_gmply2", "bearcity_gmply1", "game_play"));
  ASSERT_TRUE(c.DinoCurrentPlayer && c.BearCurrentPlayer);
  EXPECT_TRUE(
      Near(c.DinoCurrentPlayer->Position(), test::LevelWorld::SpawnPosition(AnimalKind::Dino, Map::City, 2)));
  EXPECT_TRUE(
      Near(c.BearCurrentPlayer->Position(), test::LevelWorld::SpawnPosition(AnimalKind::Bear, Map::City, 1)));
  EXPECT_TRUE(c.DinoCurrentPlayer->ActiveSelf() && c.BearCurrentPlayer->ActiveSelf());
  EXPECT_EQ(c.anim.Get(), c.BearCurrentPlayer->GetComponent<engine::Animator>())
      << "the last prepared kind's";
}

TEST_F(GameControllerSetUp, WithoutASelectedKindNothingIsPreparedButGamePlayIsStillRaised) {
  GameController& c = Play();
  EXPECT_EQ(CountersOf(c), Counters{});
  EXPECT_THAT(level.sdks.analytics.Events(), ElementsAre("game_play"));
  for (AnimalKind kind : state::kAllKinds) EXPECT_FALSE(c.*GameController::Slots(kind).currentPlayer);
  EXPECT_TRUE(Active(c.City) && Active(c.Village)) << "no map is switched";
  EXPECT_FALSE(c.anim);
}

TEST_F(GameControllerSetUp, AKindWithoutAChosenMapGetsItsVariantOnly) {
  level.Select(AnimalKind::Gorilla, Map::City, 3, 1);
  // Select has set the map flag along with the kind, level and variant; clearing just that flag
  // leaves a kind with variant 1 and no map.
  level.prefs->SetInt(state::MapFlagKey(AnimalKind::Gorilla, Map::City), 0);
  GameController& c = Play();
  ASSERT_TRUE(c.GorillaCurrentPlayer);
  EXPECT_TRUE(c.GorillaCurrentPlayer->ActiveSelf());
  EXPECT_EQ(CountersOf(c), Counters{});
  EXPECT_THAT(level.sdks.analytics.Events(), ElementsAre("game_play"));
  EXPECT_TRUE(Active(c.City) && Active(c.Village));
}

// A stored level outside 0..9 prepares nothing of that map for the kind (its variant stays),
// and the other kinds are set up as usual.
TEST(GameControllerSetUpRows, ALevelKeyOutsideTheListSkipsThatKindsMapBranch) {
  std::vector<std::string> warnings;
  // The hook outlives the loop, so the list gathers the warnings of all three worlds; other levels
  // of message are left out.
  test::LogHook hook{[&](engine::log::Level lvl, std::string_view, std::string_view message) {
    if (lvl == engine::log::Level::Warning) warnings.emplace_back(message);
  }};
  for (int stored : {10, -1, 1000}) {
    test::LevelWorld fresh;
    fresh.Select(AnimalKind::Dino, Map::Village, stored);
    // Bear is set up after Dino, so its row shows that a skipped map does not end the set-up.
    fresh.Select(AnimalKind::Bear, Map::City, 0);
    fresh.LoadLevel();
    test::RunFrames(fresh.world, 1);
    GameController& c = fresh.Controller();
    SCOPED_TRACE(stored);
    ASSERT_TRUE(c.DinoCurrentPlayer);
    EXPECT_TRUE(c.DinoCurrentPlayer->ActiveSelf());
    EXPECT_EQ(c.DinoCurrentPlayer->Position(), glm::vec3(0)) << "no spawn placement";
    EXPECT_FALSE(Active(c.VillageDino));
    EXPECT_FALSE(Active(c.Villagetextbar));
    for (const auto& levelObject : c.DinoVillageLevel) EXPECT_FALSE(Active(levelObject));
    for (const auto& panel : c.DinoVillagePanel) EXPECT_FALSE(Active(panel));
    EXPECT_EQ(c.LevelIndexField(AnimalKind::Dino, Map::Village), 0);
    EXPECT_EQ(CountersOf(c), (Counters{1, 0, 0, 0, 0, 0})) << "the Bear's row only";
    EXPECT_THAT(fresh.sdks.analytics.Events(), ElementsAre("bearcity_gmply0", "game_play"));
    EXPECT_TRUE(Active(c.City) && !Active(c.Village)) << "the Bear's City branch ran";
  }
  EXPECT_LE(warnings.size(), 3u) << "at most one warning per stored value";
}

TEST(GameControllerSetUpRows, AVariantKeyOutsideTheListShowsNoVariantButPreparesTheMap) {
  for (int stored : {2, -1}) {
    test::LevelWorld fresh;
    fresh.Select(AnimalKind::Tiger, Map::City, 0, stored);
    const test::QuietLog quiet;
    fresh.LoadLevel();
    test::RunFrames(fresh.world, 1);
    GameController& c = fresh.Controller();
    SCOPED_TRACE(stored);
    EXPECT_FALSE(c.TigerCurrentPlayer);
    for (const auto& variant : c.TigerPlayers) EXPECT_FALSE(variant->ActiveSelf());
    // The row goes by kind, map and level, not by variant: Tiger's City level 0 still gives male
    // 2.
    EXPECT_EQ(CountersOf(c), (Counters{2, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Active(c.TigerCityLevel[0]));
    EXPECT_THAT(fresh.sdks.analytics.Events(), ElementsAre("tigercity_gmply0", "game_play"));
  }
}

TEST_F(GameControllerSetUp, TheFirstPlayShowsTheTutorialOnce) {
  level.Select(AnimalKind::Dino, Map::City, 0);
  GameController& first = Play();
  // A handle notices when its object is gone. `first` itself must not be used after the reload.
  engine::Ref<GameController> firstHandle(first);
  EXPECT_TRUE(Active(first.Tutorial));
  EXPECT_FALSE(Active(first.TaskPanel));
  EXPECT_EQ(level.prefs->GetInt("tutorial"), 1);

  // The reload keeps the stored preferences, so the second controller finds tutorial at 1 and
  // opens the task panel instead.
  level.world.ReloadActiveScene();
  test::RunFrames(level.world, 2);
  GameController& second = level.Controller();
  EXPECT_FALSE(firstHandle) << "a new controller";
  EXPECT_EQ(level.builds["GamePlay"], 2);
  EXPECT_FALSE(Active(second.Tutorial));
  EXPECT_TRUE(Active(second.TaskPanel));
}

TEST(GameControllerSetUpRows, SoundOffDeactivatesTheSoundManagerAndSoSilencesTheLevel) {
  for (int sound : {0, 1}) {
    test::LevelWorld fresh;
    fresh.prefs->SetInt("sound", sound);
    fresh.LoadLevel();
    test::RunFrames(fresh.world, 1);
    GameController& c = fresh.Controller();
    // The stored value is inverted: 0 means sound on, 1 means off.
    const bool on = sound == 0;
    EXPECT_EQ(Active(c.SoundManager), on) << "sound " << sound;
    EXPECT_EQ(fresh.world.GetServices().audio->Audible(), on) << "sound " << sound;
  }
}

TEST_F(GameControllerSetUp, StartTakesInstanceZeroesThePropScoreAndFindsTheAudioSource) {
  // A score left over from an earlier level, which Start has to clear.
  state::CrossScene::propsScore = 17;
  GameController& c = Play();
  EXPECT_EQ(GameController::Instance.Get(), &c);
  EXPECT_EQ(GameController::PropsScore, 0);
  EXPECT_EQ(c.audi.Get(), c.GetObject().GetComponent<engine::AudioSource>());
  EXPECT_EQ(c.Health(), 100);
}

// A prey and a breakable prop that start before the controller get the row's kind codes.
struct StampCase {
  AnimalKind kind;
  Map map;
  int level;
  int preyId, propId;  // after the set-up; the scene gave 9 and 8
};

TEST(GameControllerStamps, TheRowsKindCodesGoToTheLastStartedPreyAndProp) {
  const StampCase cases[] = {
      {AnimalKind::Dino, Map::City, 1, 9, 6},        // "bus 1; prop 6"
      {AnimalKind::Tiger, Map::City, 1, 2, 6},       // "male 2, bus 1; prey 2, prop 6"
      {AnimalKind::Bear, Map::City, 4, 2, 7},        // "male 2, building 1; prey 2, prop 7"
      {AnimalKind::Gorilla, Map::Village, 0, 5, 8},  // "rabbit 2; prey 5"
  };
  for (const StampCase& each : cases) {
    test::LevelWorld level;
    level.Select(each.kind, each.map, each.level);
    engine::Ref<AnimalAttack> prey;
    engine::Ref<ObjectBreak> prop;
    // Set before LoadLevel, which runs it while the scene is being built. Objects placed under the
    // scenery start before the controller, so the set-up can reach them.
    level.onBuild = [&](test::LevelScene& scene) {
      prey = engine::Ref<AnimalAttack>(
          scene.world.CreateObject("Prey", &scene.scenery).AddComponent<AnimalAttack>());
      // No row uses 9 for prey or 8 for a prop, so a value that stays shows that its row has no
      // stamp for it: Dino's City level 1 stamps just the prop, and the prey keeps 9.
      prey->ID = 9;
      prop = engine::Ref<ObjectBreak>(
          scene.world.CreateObject("Bus", &scene.scenery).AddComponent<ObjectBreak>());
      prop->myID = 8;
    };
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    SCOPED_TRACE(::testing::Message() << state::Info(each.kind).name << " level " << each.level);
    ASSERT_TRUE(prey && prop);
    EXPECT_EQ(prey->ID, each.preyId);
    EXPECT_EQ(prop->myID, each.propId);
  }
}

TEST(GameControllerStamps, PreyOfAnEarlierSceneOrStartingAfterTheControllerAreNotStamped) {
  test::LevelWorld level;
  level.Select(AnimalKind::Dino, Map::City, 0);  // "male 1; prey 2"
  // Captured by reference, so changing it later alters what the next build creates.
  bool withScenery = true;
  engine::Ref<AnimalAttack> late;
  level.onBuild = [&](test::LevelScene& scene) {
    if (withScenery) scene.world.CreateObject("Prey", &scene.scenery).AddComponent<AnimalAttack>();
    // Inside the level object: it starts once the set-up has activated it, after the controller.
    engine::Object& inLevel = scene.world.CreateObject("LatePrey", scene.controller.DinoCityLevel[0].Get());
    // Each build assigns the handle again, so after the reload `late` names the new scene's prey.
    late = engine::Ref<AnimalAttack>(inLevel.AddComponent<AnimalAttack>());
    late->ID = 9;
  };
  level.LoadLevel();
  test::RunFrames(level.world, 1);
  // Dino's City level 0 would stamp 2. This prey keeps 9, since it was not yet started when the
  // controller looked for one.
  EXPECT_EQ(late->ID, 9);
  EXPECT_EQ(AnimalAttack::Instance.Get(), late.Get()) << "it started last";

  // In this build no prey has started before the controller and the earlier one is destroyed, so
  // the stamp has no receiver and must be passed over without stopping the set-up.
  withScenery = false;
  level.world.ReloadActiveScene();  // the old Instance is destroyed with its scene
  test::RunFrames(level.world, 2);
  EXPECT_EQ(late->ID, 9);
  EXPECT_EQ(level.Controller().MaleDeadnumber, 1) << "the rest of the set-up went on";
}

}  // namespace
