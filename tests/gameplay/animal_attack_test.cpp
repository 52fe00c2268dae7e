// Prey: gait and the shared walker's pace by distance, and the catch by the "Player" collider.
#include "gameplay/animal_attack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "gameplay/waypoin_controller.h"
#include "tests/gameplay/contact_level.h"
#include "tests/support/log_capture.h"

namespace {

using Counters = std::array<int, 6>;  // male, sheep, rabbit, cow, bus, building

// Reads the counters through the member pointers in GameController::kCounters, so position i here
// means whatever kCounters[i] points at; the expected rows below rely on that order.
Counters CountersOf(const GameController& c) {
  Counters out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = c.*GameController::kCounters[i];
  return out;
}
// Overwrites the counters in the same order as CountersOf. Call it after Play, since loading the
// level gives the counters values of its own.
void SetCounters(GameController& c, const Counters& values) {
  for (std::size_t i = 0; i < values.size(); ++i) c.*GameController::kCounters[i] = values[i];
}
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; }

// Parts a prey can do without. The flags are read while AddPrey builds it, so changing them after
// Play has no effect.
struct PreyParts {
  bool walker = true;
  bool animator = true;
};

// Two states joined by the bools "run" and "walk", which the prey sets by distance; the pace test
// reads these bools back from the animator.
std::shared_ptr<const engine::AnimatorController> PreyStates() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {"Walk", 1.0f}).AddState("run", {"Run", 0.5f});
  states->AddTransition({"walk", "run", {engine::IfTrue("run")}, 0.2f});
  states->AddTransition({"run", "walk", {engine::IfTrue("walk")}, 0.2f});
  return states;
}

// A prey standing at `at` with a trigger capsule, a kinematic body, a sound, a counter popup and a
// particle child, and the carry points of every player variant.
AnimalAttack& AddPrey(test::LevelScene& s, const std::string& name, glm::vec3 at, int id,
                      PreyParts parts = {}) {
  engine::Object& prey = s.world.CreateObject(name);
  prey.SetPosition(at);
  prey.AddComponent<engine::AudioSource>();
  if (parts.animator) prey.AddComponent<engine::Animator>(PreyStates());
  if (parts.walker) {
    engine::Object& point = s.world.CreateObject(name + "Point");
    point.SetPosition(at);
    // The single waypoint lies where the prey stands and the speed starts at 0, so the walker has
    // nowhere to go. In a level without another walker this one is also the shared
    // WaypoinController::Instance, whose speed the prey's tick rewrites.
    auto& walker = prey.AddComponent<WaypoinController>();
    walker.waypoints.emplace_back(point);
    walker.movementSpeed = 0;
  }
  prey.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f).SetTrigger(true);
  prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
  engine::Object& counter = s.world.CreateObject("Counter", &prey);
  // Both effect children start inactive, so finding them active later shows that the catch
  // switched them on.
  counter.SetActive(false);
  engine::Object& particle = s.world.CreateObject("Particle", &prey);
  // One unit above the prey, so the effect has a world position of its own to keep when the catch
  // detaches it.
  particle.SetLocalPosition({0, 1, 0});
  particle.SetActive(false);

  auto& attack = prey.AddComponent<AnimalAttack>();
  attack.clip = test::TestClip("bleat");
  attack.CounterEffect = engine::Ref<engine::Object>(counter);
  attack.Particle = engine::Ref<engine::Object>(particle);
  attack.Score = 7;
  attack.ID = id;
  // Indexed by state::Index(kind), so the order of the lists must match that index; a swapped pair
  // would give one kind the carry points of another.
  const std::array<AnimalAttack::ObjectList AnimalAttack::*, 4> lists = {
      &AnimalAttack::DinoPickupObj, &AnimalAttack::BearPickupObject, &AnimalAttack::GorillaPickupObject,
      &AnimalAttack::TigerPickupobject};
  // Appends one carry point per player in slot order, so the list position equals the variant
  // number. "Carry" is found because ContactLevel adds the animals' parts before it calls
  // `content`.
  for (state::AnimalKind kind : state::kAllKinds) {
    for (const auto& player : s.controller.*GameController::Slots(kind).players) {
      (attack.*lists[state::Index(kind)]).emplace_back(player->Find("Carry"));
    }
  }
  return attack;
}

// A level with one prey `preyAt`, 40 units to the side of the player unless a test moves it.
struct PreyLevel {
  test::ContactLevel level;
  // Filled in during the build, so it is empty before Play; it tests false again once the prey has
  // been destroyed.
  engine::Ref<AnimalAttack> prey;
  PreyParts parts;
  // The code of a male target. The level starts with two males, so one catch leaves 1 and does not
  // complete it.
  int id = 2;
  glm::vec3 preyAt = test::ContactLevel::Spawn() + glm::vec3(40, 0, 0);
  bool preyInactive = false;  // built inactive: it wakes when a test activates it

  // Builds the level with the prey in it. The lambda reads `parts`, `id`, `preyAt` and
  // `preyInactive` during the load, so a test must set them before this call.
  GameController& Play(bool selectKind = true, int variant = 0) {
    level.content = [this](test::LevelScene& s) {
      prey = engine::Ref<AnimalAttack>(AddPrey(s, "Prey", preyAt, id, parts));
      if (preyInactive) prey->GetObject().SetActive(false);
    };
    return level.Play(selectKind, variant);
  }
  // Brings the player's mouth onto the prey.
  void Bite() {
    engine::Object& animal = level.Animal();
    // The mouth is 1 ahead in the animal's own frame, so the animal goes 1 behind the prey along
    // its facing: with no rotation and the prey at z = 10, the animal stands at z = 9 and the
    // mouth at 10.
    level.MoveAnimal(prey->GetObject().Position() - animal.Rotation() * glm::vec3(0, 0, 1));
  }
  // A lone trigger sphere tagged `tag`, moved onto the prey.
  void TouchWith(const std::string& tag) {
    engine::Object& other = level.World().CreateObject("Toucher");
    other.SetTag(tag);
    // The sphere spends its first physics step far below the level and is moved only afterwards.
    // Placed on the prey at once, it would start asleep there and report no contact.
    other.SetPosition({0, -100, 0});
    other.AddComponent<engine::SphereCollider>(0.4f).SetTrigger(true);
    level.Frames(1);
    other.SetPosition(prey->GetObject().Position());
    level.Frames(1);
  }
};

// Gives a TEST_F a new level through inheritance; the table tests create a PreyLevel per row
// instead, because one test body needs several levels.
struct PreyTest : ::testing::Test, PreyLevel {};

TEST_F(PreyTest, StartZeroesThePreyScoreAndBecomesInstance) {
  // The score is static and outlives a level, so a leftover value is planted to show that Start
  // clears it.
  AnimalAttack::Currentscore = 50;
  Play();
  EXPECT_EQ(AnimalAttack::Currentscore, 0);
  EXPECT_EQ(AnimalAttack::Instance, prey);
}

TEST_F(PreyTest, CatchByTheMouthRunsEveryStep) {
  GameController& c = Play();
  // Comes before the bite so that the Health check further down sees a refill and not a value that
  // was full from the start.
  c.EnergyLow();
  engine::Object& self = prey->GetObject();
  engine::Object& particle = *self.Find("Particle");
  // Taken before the bite: the prey is then moved to the carry point, and an effect still attached
  // to it would move along.
  const glm::vec3 particleAt = particle.Position();
  Bite();
  ASSERT_TRUE(prey->Caught());

  EXPECT_EQ(level.PlaysOf("bleat"), 1);
  EXPECT_FALSE(self.GetComponent<WaypoinController>()->Enabled());
  EXPECT_FALSE(self.GetComponent<engine::Animator>()->Enabled());
  EXPECT_EQ(AnimalAttack::Currentscore, 7);
  EXPECT_TRUE(c.anim->IsTriggerSet("IsAttack"));
  // ID 2 takes one of the level's two males: 2 - 1 = 1.
  EXPECT_EQ(c.MaleDeadnumber, 1);
  EXPECT_EQ(particle.Parent(), nullptr);
  EXPECT_TRUE(Near(particle.Position(), particleAt)) << "the effect stays where the catch happened";
  EXPECT_TRUE(particle.ActiveSelf());
  EXPECT_TRUE(self.Find("Counter")->ActiveSelf());
  EXPECT_EQ(self.GetComponent<engine::Rigidbody>()->Constraints(),
            engine::RigidbodyConstraints::FreezePositionAll);
  EXPECT_FALSE(self.GetComponent<engine::CapsuleCollider>()->Enabled());
  EXPECT_EQ(self.Parent(), &level.Carry());
  EXPECT_TRUE(Near(self.Position(), level.Carry().Position()));
  EXPECT_EQ(c.Health(), 100);

  level.Frames(1);  // the tick goes on after the catch: carried, it is near
  // The prey's own walker is the shared one here. It is disabled by now, but its speed field is
  // still written: the carry point is 2 above the animal, well inside the 20 unit limit.
  EXPECT_EQ(WaypoinController::Instance->movementSpeed, AnimalAttack::kRunPace);

  // The waits add up from the catch: 2.0 s hides the popup, 2.9 s is just short of the removal and
  // 3.05 s is past it, with the single frame above adding a little to each sum.
  test::RunSeconds(level.World(), 2.0);
  EXPECT_FALSE(self.Find("Counter")->ActiveSelf()) << "the popup goes after 2 s";
  test::RunSeconds(level.World(), 0.9);
  ASSERT_TRUE(prey) << "still carried just before 3 s";
  test::RunSeconds(level.World(), 0.15);
  EXPECT_FALSE(prey) << "removed 3 s after the catch";
  // `particle` may still be used because it left the prey's hierarchy at the catch; `self` refers
  // to a destroyed object from here on.
  EXPECT_EQ(particle.ActiveSelf(), true) << "the detached effect outlives the prey";
}

struct KindCodeCase {
  int id;
  Counters before;
  Counters after;
};

TEST(PreyKindCodes, CountDownTheirTargetOnlyAndNeverBelowZero) {
  // IDs do not follow the column order: 2 lowers male, 3 cow, 4 sheep and 5 rabbit. For ID 3 the
  // fourth column goes from 1 to 0 and the rest stay. Each row leaves some counter above 0, so the
  // level does not complete during the check.
  const KindCodeCase cases[] = {
      {2, {2, 1, 1, 1, 2, 0}, {1, 1, 1, 1, 2, 0}}, {3, {2, 1, 1, 1, 2, 0}, {2, 1, 1, 0, 2, 0}},
      {4, {2, 1, 1, 1, 2, 0}, {2, 0, 1, 1, 2, 0}}, {5, {2, 1, 1, 1, 2, 0}, {2, 1, 0, 1, 2, 0}},
      {2, {0, 1, 1, 1, 2, 0}, {0, 1, 1, 1, 2, 0}},  // already 0
      {6, {2, 1, 1, 1, 2, 1}, {2, 1, 1, 1, 2, 1}},  // a prop code: nothing for a prey
      {1, {2, 1, 1, 1, 2, 1}, {2, 1, 1, 1, 2, 1}}, {0, {2, 1, 1, 1, 2, 1}, {2, 1, 1, 1, 2, 1}},
  };
  for (const KindCodeCase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "ID " << k.id);
    PreyLevel t;
    t.id = k.id;
    GameController& c = t.Play();
    SetCounters(c, k.before);
    c.EnergyLow();
    t.Bite();
    EXPECT_EQ(CountersOf(c), k.after);
    EXPECT_EQ(AnimalAttack::Currentscore, 7) << "points are paid whatever the code";
    EXPECT_EQ(c.Health(), 100) << "energy is refilled whatever the code";
  }
}

TEST(PreyCatchTags, OnlyAPlayerColliderCatches) {
  const std::pair<const char*, bool> cases[] = {
      {"Player", true}, {"Animal", false}, {"Untagged", false}, {"NextPoint", false}};
  for (const auto& [tag, catches] : cases) {
    SCOPED_TRACE(tag);
    PreyLevel t;
    t.Play();
    t.TouchWith(tag);
    EXPECT_EQ(t.prey->Caught(), catches);
    // An earlier row's 7 points do not leak into the next one, because the new prey's Start sets
    // the static score back to 0.
    EXPECT_EQ(AnimalAttack::Currentscore, catches ? 7 : 0);
  }
}

TEST_F(PreyTest, WokenOnTheMouthItStartsThenIsCaughtAndPays) {
  preyInactive = true;
  GameController& c = Play();
  Bite();  // the mouth waits where the prey will wake
  ASSERT_FALSE(prey->Caught());
  engine::Object& self = prey->GetObject();
  // Waking and contact fall into the same frame. Start writes 0 and the catch adds 7; in the
  // reverse order the score would end at 0.
  self.SetActive(true);
  level.Frames(1);

  ASSERT_TRUE(prey->Caught());
  EXPECT_EQ(AnimalAttack::Currentscore, 7) << "its Start ran before the catch, not after";
  EXPECT_EQ(level.PlaysOf("bleat"), 1);
  EXPECT_FALSE(self.GetComponent<engine::Animator>()->Enabled());
  EXPECT_EQ(c.MaleDeadnumber, 1);
}

TEST_F(PreyTest, TheAnimalsBodyTouchingThePreyDoesNotCatchIt) {
  Play();
  // The animal stands 0.6 beyond the prey, facing away. Its box covers 0.1 to 1.1 and so overlaps
  // the capsule of radius 0.5, while the mouth at 1.6 with radius 0.4 reaches back only to 1.2.
  // The body alone touches, and its tag is "Animal".
  level.MoveAnimal(prey->GetObject().Position() + level.Animal().Rotation() * glm::vec3(0, 0, 0.6f));
  EXPECT_FALSE(prey->Caught());
}

TEST_F(PreyTest, WithNoKindSelectedTheCaughtPreyStaysWhereItWas) {
  std::vector<std::string> warnings;
  // Installed before Play so that warnings from the load are collected too; `warnings` is declared
  // first and therefore outlives the hook that writes to it.
  test::LogHook hook{[&](engine::log::Level severity, std::string_view, std::string_view message) {
    if (severity == engine::log::Level::Warning) warnings.emplace_back(message);
  }};
  GameController& c = Play(false);
  // Bite cannot be used here: it needs the active animal, and ContactLevel::Animal asserts that a
  // variant was selected.
  TouchWith("Player");
  level.Frames(30);

  engine::Object& self = prey->GetObject();
  EXPECT_TRUE(prey->Caught());
  EXPECT_EQ(AnimalAttack::Currentscore, 7);
  EXPECT_EQ(self.Parent(), nullptr);
  EXPECT_TRUE(Near(self.Position(), preyAt));
  // With no kind selected the counters start at 0, and a catch with ID 2 does not push male below
  // that.
  EXPECT_EQ(CountersOf(c), (Counters{0, 0, 0, 0, 0, 0}));
  EXPECT_THAT(warnings, ::testing::Contains(::testing::HasSubstr("\"Animal\"")));
}

TEST_F(PreyTest, VariantOutsideThePickupListIsNotCarried) {
  const test::QuietLog quiet;
  Play(true, 1);
  // Shrinking the list after Play still counts, because the carry point is looked up at the catch:
  // index 1 is outside a list of size 1.
  prey->DinoPickupObj.resize(1);  // the scene knows one Dino carry point, the save names variant 1
  Bite();
  EXPECT_TRUE(prey->Caught());
  EXPECT_EQ(AnimalAttack::Currentscore, 7);
  EXPECT_EQ(prey->GetObject().Parent(), nullptr);
}

TEST_F(PreyTest, WithoutWalkerOrAnimatorItIsStillCaught) {
  parts = {.walker = false, .animator = false};
  Play();
  Bite();
  EXPECT_TRUE(prey->Caught());
  EXPECT_EQ(AnimalAttack::Currentscore, 7);
  EXPECT_EQ(prey->GetObject().Parent(), &level.Carry());
}

// Two prey A and B (B ticks last) and a lone walker that started after both.
struct PaceCase {
  float distanceA;
  float distanceB;
  float pace;  // follows B, the last to tick
};

TEST(PreyPace, TheSharedWalkerFollowsThePreyThatTickedLast) {
  // A ticks first and B overwrites its pace in the same frame. In the first row A at 10 asks for
  // the run pace, then B at 40 sets the walk pace, which remains. The last two rows fix the limit:
  // 20 runs, 20.01 walks.
  const PaceCase cases[] = {
      {10, 40, AnimalAttack::kWalkPace},
      {40, 10, AnimalAttack::kRunPace},
      {40, 20, AnimalAttack::kRunPace},  // 20 units is still near
      {10, 20.01f, AnimalAttack::kWalkPace},
  };
  for (const PaceCase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "A " << k.distanceA << ", B " << k.distanceB);
    test::ContactLevel level;
    engine::Ref<AnimalAttack> a, b;
    engine::Ref<WaypoinController> own, shared;
    level.content = [&](test::LevelScene& s) {
      const glm::vec3 spawn = test::ContactLevel::Spawn();
      a = engine::Ref<AnimalAttack>(AddPrey(s, "A", spawn + glm::vec3(k.distanceA, 0, 0), 2));
      own = engine::Ref<WaypoinController>(a->GetObject().GetComponent<WaypoinController>());
      b = engine::Ref<AnimalAttack>(
          AddPrey(s, "B", spawn + glm::vec3(k.distanceB, 0, 0), 2, {.walker = false}));
      // Created last so that it starts last and becomes WaypoinController::Instance. It is its own
      // waypoint, so it stays put whatever pace it is given.
      engine::Object& walker = s.world.CreateObject("Walker");
      walker.SetPosition({0, -50, 0});
      shared = engine::Ref<WaypoinController>(walker.AddComponent<WaypoinController>());
      shared->waypoints.emplace_back(walker);
    };
    level.Play();
    level.Frames(2);
    ASSERT_EQ(WaypoinController::Instance, shared);
    EXPECT_EQ(shared->movementSpeed, k.pace);
    EXPECT_EQ(own->movementSpeed, 0) << "a walker on the prey itself is not the one paced";
    // The gait bools belong to each prey and follow its own distance, unlike the shared pace: with
    // A at 10 and B at 40, A runs and B walks.
    EXPECT_EQ(a->GetObject().GetComponent<engine::Animator>()->GetBool("run"), k.distanceA <= 20);
    EXPECT_EQ(b->GetObject().GetComponent<engine::Animator>()->GetBool("walk"), k.distanceB > 20);
  }
}

TEST(PreyPace, TheWalkerKeepsThePaceAfterThePreyIsGone) {
  test::ContactLevel level;
  engine::Ref<AnimalAttack> prey;
  level.content = [&](test::LevelScene& s) {
    prey = engine::Ref<AnimalAttack>(AddPrey(s, "Prey", test::ContactLevel::Spawn() + glm::vec3(5, 0, 0), 2));
    // The shared walker sits on an object of its own, so Instance stays usable after the prey is
    // destroyed.
    engine::Object& walker = s.world.CreateObject("Walker");
    walker.SetPosition({0, -50, 0});
    walker.AddComponent<WaypoinController>().waypoints.emplace_back(walker);
  };
  level.Play();
  EXPECT_EQ(WaypoinController::Instance->movementSpeed, AnimalAttack::kRunPace);
  level.World().Destroy(prey->GetObject());
  level.Frames(5);
  ASSERT_FALSE(prey);
  // Nothing resets the pace when the prey goes; the last value written stays.
  EXPECT_EQ(WaypoinController::Instance->movementSpeed, AnimalAttack::kRunPace);
}

}  // namespace
