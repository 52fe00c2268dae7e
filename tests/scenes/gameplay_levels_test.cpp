// All 80 levels of the GamePlay scene, each built headless from its table: the counters start at
// its row, the level-start event goes out, and the layout holds what the row asks for on loops
// that can be walked, with the spawn clear of buildings and captors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/sdk/local_analytics.h"
#include "engine/sdk/local_sdks.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/breakhouse.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/object_break.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/gameplay/layout.h"
#include "scenes/map_bounds.h"
#include "scenes/scene_list.h"
#include "state/analytics_events.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"
#include "tests/support/temporary_folder.h"

namespace {

using gameplay::Target;
using state::AnimalKind;
using state::Map;

struct LevelCase {
  AnimalKind kind;
  Map map;
  int level;
};

std::vector<LevelCase> AllLevels() {
  std::vector<LevelCase> cases;
  for (AnimalKind kind : state::kAllKinds)
    for (Map map : state::kAllMaps)
      for (int level = 0; level < state::kLevelsPerMap; ++level) cases.push_back({kind, map, level});
  return cases;
}

// A box on the ground plane: what a building covers.
struct Footprint {
  // The y of these points holds the world's z, as in the other ground-plane vectors here.
  glm::vec2 min, max;
  // The margin widens the box on every side, and a point exactly on the widened edge is outside. A
  // box from 0 to 4 with a margin of 3 covers values between -3 and 7.
  bool Covers(glm::vec2 point, float margin) const {
    return point.x > min.x - margin && point.x < max.x + margin && point.y > min.y - margin &&
           point.y < max.y + margin;
  }
};

// Turns the box's eight corners into world space and keeps the smallest and largest x and z. The
// result is aligned with the axes, so a turned box gets a footprint larger than its true outline:
// 4 by 4 turned by 45 degrees gives about 5.7 by 5.7.
Footprint FootprintOf(const engine::BoxCollider& box) {
  const engine::Object& object = box.GetObject();
  // Starts inside out, so the first corner sets both ends.
  Footprint print{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose the side on x, y and z: corner 5 is binary 101
    // and gives (1, -1, 1).
    const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    const glm::vec3 world = object.Position() + object.Rotation() * (box.Centre() + sign * box.Size() * 0.5f);
    print.min = glm::min(print.min, glm::vec2(world.x, world.z));
    print.max = glm::max(print.max, glm::vec2(world.x, world.z));
  }
  return print;
}

// Projects the point on the line through a and b and clamps it to the segment. From (0, 0) to (10,
// 0) the point (12, 3) projects past the end, so the distance is measured to b, about 3.6. When a
// and b are the same point, t is 0, which avoids dividing by zero.
float DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t =
      glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
  return glm::distance(point, a + t * ab);
}

glm::vec2 Ground(const engine::Object& object) { return {object.Position().x, object.Position().z}; }

// Calls the function on the object first and then, depth first, on everything below it.
void Visit(engine::Object& object, const std::function<void(engine::Object&)>& each) {
  each(object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), each);
}

// What the running level holds: everything under its map and its level object.
struct LevelContent {
  std::array<int, gameplay::kTargetCount> targets{};
  std::vector<Footprint> buildings;
  std::vector<Footprint> solids;  // everything the animal would break by standing in it
  // These pointers belong to the world and hold only while the gathered level stays loaded.
  std::vector<WaypoinController*> walkers;
  std::vector<engine::Object*> waypoints;
  std::vector<engine::Object*> captors;
};

// Walks each root's tree and sorts what it finds by component. No root may lie under another, or
// its contents would be counted twice.
LevelContent Gather(std::initializer_list<engine::Object*> roots) {
  LevelContent content;
  for (engine::Object* root : roots) {
    Visit(*root, [&](engine::Object& object) {
      for (const gameplay::KindCode& code : gameplay::kKindCodes) {
        const AnimalAttack* prey = object.GetComponent<AnimalAttack>();
        const ObjectBreak* prop = object.GetComponent<ObjectBreak>();
        // Prey and props carry separate sets of codes, so a number counts only together with its
        // owner; the same number on the other kind of object is no match.
        if ((prey && code.owner == gameplay::CodeOwner::Prey && prey->ID == code.code) ||
            (prop && code.owner == gameplay::CodeOwner::Prop && prop->myID == code.code))
          ++content.targets[gameplay::Index(code.target)];
      }
      const bool house = object.GetComponent<ObjectBreak>() && object.GetComponent<ObjectBreak>()->myID == 7;
      // Whatever counts as a building has to carry a BoxCollider, since its footprint is read from
      // it directly.
      if (object.GetComponent<Breakhouse>() || house)
        content.buildings.push_back(FootprintOf(*object.GetComponent<engine::BoxCollider>()));
      const auto* box = object.GetComponent<engine::BoxCollider>();
      // A building with a solid box goes into both lists. The floor is left out because the animal
      // is meant to stand on it, and triggers because they do not block.
      if (box && !box->IsTrigger() && object.Name() != "Floor") content.solids.push_back(FootprintOf(*box));
      if (auto* walker = object.GetComponent<WaypoinController>()) content.walkers.push_back(walker);
      if (object.Tag() == "NextPoint") content.waypoints.push_back(&object);
      if (object.GetComponent<AnimalAttck_Main>()) content.captors.push_back(&object);
    });
  }
  return content;
}

// Loads one level in a fresh runtime for each test. The members depend on their order, since they
// are built downwards and destroyed upwards: the preferences outlive the services that refer to
// them, and the log hook goes first, while the list it writes to still exists.
class EveryLevel : public ::testing::TestWithParam<LevelCase> {
 protected:
  // Each log message above Info level; a level that starts cleanly leaves this empty.
  std::vector<std::string> loud;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::TemporaryFolder folder;  // outlives the runtime whose analytics write in it
  std::filesystem::path eventFile = folder.Path() / "levels.jsonl";
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  test::LogHook hook{[this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
    if (level > engine::log::Level::Info)
      loud.push_back(std::string(subsystem) + ": " + std::string(message));
  }};

  // The local SDKs write the events to a file of the test's own; the ad service is running and its
  // analytics ready before the level loads, as after the splash and the menus.
  void SetUp() override {
    state::BeginRun();
    world.GetServices().game = &game;
    engine::sdk::LocalSdkSettings settings;
    settings.analytics.checkDelay = 0;
    runtime.InstallLocalSdks(settings, eventFile);
    test::InstallAdsManager(world);
    test::RunFrames(world, 1);
    // The analytics become ready in real time, not game time, so the loop sleeps between frames
    // and lets the world notice the change. It gives up after 400 rounds of 5 ms, about two
    // seconds, and the assertion below then fails the test.
    for (int wait = 0; wait < 400 && !AdsManager::Instance->dependencyStatus.Available(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      test::RunFrames(world, 1);
    }
    ASSERT_TRUE(AdsManager::Instance->dependencyStatus.Available());
    scenes::RegisterScenes(world, {});
    // Marks the tutorial as seen, so the level opens as on a later play.
    prefs->SetInt(state::keys::kTutorial, 1);
    // The choice of level goes into the preferences, so it has to be made before the scene loads
    // and not after.
    scenes::SelectLevel(*prefs, GetParam().kind, GetParam().map, GetParam().level);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunFrames(world, 1);
  }
  // The event names of the file, in order.
  std::vector<std::string> EventFileNames() {
    // Without this wait the file could be read before the latest events have reached it.
    runtime.LocalSdks().analytics->WaitUntilWritten();
    std::vector<std::string> names;
    std::ifstream file(eventFile);
    for (std::string line; std::getline(file, line);) {
      const std::size_t at = line.find("\"name\":\"");
      if (at == std::string::npos) continue;
      // Skips the 8 characters of the searched text, quotes included. In {"name":"game_play"} the
      // match is at 1, the name starts at 9 and the closing quote is at 18, so 9 characters are
      // taken.
      const std::size_t from = at + 8;
      names.push_back(line.substr(from, line.find('"', from) - from));
    }
    return names;
  }

  GameController& Controller() { return *GameController::Instance; }
  std::size_t Level() const { return static_cast<std::size_t>(GetParam().level); }
  const gameplay::TargetRow& Row() const {
    return gameplay::LevelTargets(GetParam().kind, GetParam().map, Level());
  }
  engine::Object& Spawn() {
    // Slots gives pointers to members of GameController, not objects. Applying one to the live
    // controller picks the spawn list for this kind and map, which the level number then indexes
    // from 0.
    return *(Controller().*GameController::Slots(GetParam().kind, GetParam().map).spawns)[Level()];
  }
  LevelContent Content() {
    GameController& c = Controller();
    engine::Object* map = (GetParam().map == Map::City ? c.City : c.Village).Get();
    engine::Object* level = (c.*GameController::Slots(GetParam().kind, GetParam().map).levels)[Level()].Get();
    EXPECT_TRUE(map && map->ActiveInHierarchy());
    EXPECT_TRUE(level && level->ActiveInHierarchy());
    return Gather({map, level});
  }
};

TEST_P(EveryLevel, StartsWithItsRowOnItsSpawnWithItsEventInTheEventFile) {
  ASSERT_TRUE(GameController::Instance);
  for (Target target : gameplay::kAllTargets) {
    // A target that the row does not name must have a counter of 0, so a count left over from
    // elsewhere is caught too.
    const int expected = Row().Names(target) ? Row().Count(target) : 0;
    EXPECT_EQ(Controller().*GameController::kCounters[gameplay::Index(target)], expected)
        << gameplay::TargetName(target);
  }
  EXPECT_EQ(GameController::GameOver, 0) << "the level goes on";
  engine::Object* animal = world.FindWithTag("Animal");
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(animal->Name(), state::Info(GetParam().kind).name);
  EXPECT_LT(glm::distance(animal->Position(), Spawn().Position()), 0.5f) << "one frame from its spawn";
  // A few more frames give the animal's body time to touch whatever stands around it before the
  // score is read.
  test::RunFrames(world, 2);
  EXPECT_EQ(GameController::PropsScore, 0) << "the animal broke something standing at its spawn";

  const std::vector<std::string> events = EventFileNames();
  // Keeps the position of the level-start event, so the search below begins there and a game_play
  // written earlier does not pass for the one wanted.
  const auto start = std::find(
      events.begin(), events.end(),
      state::LevelEventName(GetParam().kind, GetParam().map, state::LevelStep::Started, GetParam().level));
  ASSERT_NE(start, events.end());
  EXPECT_NE(std::find(start, events.end(), "game_play"), events.end()) << "after the level-start event";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(loud.empty()) << loud.front();
}

TEST_P(EveryLevel, HoldsItsTargetsWithSomeToSpareOnWalkableLoops) {
  const LevelContent content = Content();
  for (Target target : gameplay::kAllTargets) {
    if (!Row().Names(target) || Row().Count(target) == 0) continue;
    // Strictly more than the row asks for: a row that wants 3 needs at least 4 in the level.
    EXPECT_GT(content.targets[gameplay::Index(target)], Row().Count(target))
        << "not enough " << gameplay::TargetName(target) << " to spare";
  }

  const scenes::MapBounds* bounds = world.Find("Bounds")->GetComponent<scenes::MapBounds>();
  // Here a margin shrinks the allowed area, the opposite of Covers, where it widens the box. The y
  // of the point is compared with the bounds on z.
  auto inside = [&](glm::vec2 p, float margin) {
    return p.x >= bounds->minX + margin && p.x <= bounds->maxX - margin && p.y >= bounds->minZ + margin &&
           p.y <= bounds->maxZ - margin;
  };
  constexpr float kAnimalRadius = 3;  // the largest body capsule
  const glm::vec2 spawn = Ground(Spawn());
  EXPECT_TRUE(inside(spawn, kAnimalRadius));
  for (const Footprint& solid : content.solids)
    EXPECT_FALSE(solid.Covers(spawn, kAnimalRadius)) << "something stands on the spawn";

  // A walker must not meet another loop's waypoint on its way: it would turn there.
  constexpr float kClearance = 3;
  for (WaypoinController* walker : content.walkers) {
    const auto& loop = walker->waypoints;
    ASSERT_GE(loop.size(), 2u) << walker->GetObject().Name();
    for (std::size_t i = 0; i < loop.size(); ++i) {
      ASSERT_TRUE(loop[i]) << "closed loop of live waypoints";
      // The index wraps, so the last waypoint is joined to the first and the closing leg is
      // checked as well: in a loop of 4, the leg from 3 leads to 0.
      const glm::vec2 a = Ground(*loop[i]), b = Ground(*loop[(i + 1) % loop.size()]);
      EXPECT_TRUE(inside(a, 0)) << walker->GetObject().Name();
      // Samples the leg in steps of a fiftieth. On a leg of 50 units the samples lie 1 apart, and
      // the 0.5 margin around each building bridges the space between them.
      for (float t = 0; t <= 1; t += 0.02f) {
        for (const Footprint& building : content.buildings)
          EXPECT_FALSE(building.Covers(a + t * (b - a), 0.5f))
              << walker->GetObject().Name() << " walks through a building at " << a.x << "," << a.y;
      }
      for (engine::Object* point : content.waypoints) {
        const bool own =
            std::any_of(loop.begin(), loop.end(), [&](const auto& p) { return p.Get() == point; });
        // A leg begins and ends on waypoints of its own loop, at distance 0, so only those of
        // other loops can be held to the clearance.
        if (own) continue;
        EXPECT_GE(DistanceToSegment(Ground(*point), a, b), kClearance)
            << walker->GetObject().Name() << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y
            << " meets a waypoint at " << point->Position().x << "," << point->Position().z;
      }
    }
  }
  for (engine::Object* captor : content.captors) {
    const WaypoinController* walker = captor->GetComponent<WaypoinController>();
    // A captor is expected to start at the first waypoint of its loop, which must be no nearer to
    // the spawn than its reach. The captor is itself among the walkers checked above, so its loop
    // is known to have at least two points.
    const glm::vec2 start = Ground(*walker->waypoints.front());
    EXPECT_GE(glm::distance(start, spawn), scenes::gameplay_scene::kCaptorReach);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(AllLevels()), [](const auto& each) {
  // Builds a readable test name from the kind, the map and the level counted from 1, so index 0 in
  // the city ends in City1. The names must differ between cases and hold only letters, digits and
  // underscores, or the test framework rejects them.
  return std::string(state::Info(each.param.kind).name) + (each.param.map == Map::City ? "City" : "Village") +
         std::to_string(each.param.level + 1);
});

TEST(LevelTables, DifficultyRisesWithTheLevel) {
  for (Map map : state::kAllMaps) {
    const auto& levels = scenes::gameplay_scene::Layout(map).levels;
    // The speed of the quickest captor, or 0 for a level that has none.
    auto fastest = [](const scenes::gameplay_scene::LevelLayout& level) {
      float speed = 0;
      for (const auto& captor : level.captors) speed = std::max(speed, captor.speed);
      return speed;
    };
    for (std::size_t i = 1; i < levels.size(); ++i) {
      // Neighbouring levels may be equal but never easier. Since each is compared with the one
      // before, the rule holds across the whole map.
      EXPECT_GE(levels[i].captors.size(), levels[i - 1].captors.size()) << "level " << i + 1;
      EXPECT_GE(fastest(levels[i]), fastest(levels[i - 1])) << "level " << i + 1;
    }
    // Rules out a table that stays flat, which the comparisons above would accept: if the first
    // level has 2 captors, the last needs at least 6.
    EXPECT_GE(levels.back().captors.size(), 3 * levels.front().captors.size());
  }
}

}  // namespace
