#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "tests/support/recorder.h"

using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;

namespace {

struct Lifecycle : ::testing::Test {
  Journal journal;  // outlives the world, whose teardown still records hooks
  engine::World world;

  Recorder& Add(engine::Object& object, const std::string& label) {
    return object.AddComponent<Recorder>(&journal, label);
  }
};

TEST_F(Lifecycle, SceneLoadWakesEverythingBeforeAnyStartThenUpdates) {
  world.RegisterScene("Level", [&](engine::World& w) {
    engine::Object& parent = w.CreateObject("parent");
    Add(parent, "p");
    engine::Object& child = w.CreateObject("child", &parent);
    Add(child, "c");
  });
  world.LoadSceneNow("Level");
  // Waking and enabling go object by object, parent first, and no Start runs until the first
  // frame.
  EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
  journal.clear();
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("p.Start", "c.Start", "p.Update", "c.Update"));
  journal.clear();
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("p.Update", "c.Update"));
}

// A Start that wakes another object must not leave it to be updated unstarted, so the newcomer is
// started within the same step.
TEST_F(Lifecycle, ObjectActivatedDuringStartStartsInTheSameFrame) {
  engine::Object& late = world.CreateObject("late");
  late.SetActive(false);
  Add(late, "late");
  Recorder& first = Add(world.CreateObject("first"), "first");
  first.onStart = [&] { late.SetActive(true); };
  world.Frame(test::kStep);
  // Updates follow the order of creation, not of starting: `late` was created first and so updates
  // first, although it started second.
  EXPECT_THAT(journal, ElementsAre("first.Awake", "first.OnEnable", "first.Start", "late.Awake",
                                   "late.OnEnable", "late.Start", "late.Update", "first.Update"));
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateStartsNextFrame) {
  engine::Object& late = world.CreateObject("late");
  late.SetActive(false);
  Add(late, "late");
  Recorder& first = Add(world.CreateObject("first"), "first");
  world.Frame(test::kStep);
  journal.clear();
  first.onUpdate = [&] { late.SetActive(true); };
  world.Frame(test::kStep);
  // Awake and OnEnable run inside the SetActive call, but Start waits for the next frame and
  // Update waits with it.
  EXPECT_THAT(journal, ElementsAre("first.Update", "late.Awake", "late.OnEnable"));
  journal.clear();
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("late.Start", "late.Update", "first.Update"));
}

TEST_F(Lifecycle, DeactivationDisablesDescendantsAndReactivationDoesNotAwakeAgain) {
  engine::Object& parent = world.CreateObject("parent");
  Add(parent, "p");
  Add(world.CreateObject("child", &parent), "c");
  world.Frame(test::kStep);
  journal.clear();
  parent.SetActive(false);
  world.Frame(test::kStep);
  parent.SetActive(true);
  world.Frame(test::kStep);
  // The child follows its parent both ways, although its own active flag was never touched. The
  // frame run while inactive adds no entry, and coming back brings neither Awake nor a second
  // Start.
  EXPECT_THAT(journal,
              ElementsAre("p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable", "p.Update", "c.Update"));
}

TEST_F(Lifecycle, InactiveObjectDoesNotAwakeUntilActivated) {
  engine::Object& object = world.CreateObject("object");
  object.SetActive(false);
  Add(object, "o");
  world.Frame(test::kStep);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
  engine::Object& object = world.CreateObject("object");
  Recorder* recorder = nullptr;
  {
    // The scope holds the hooks back until it closes, so the recorder is already disabled when it
    // wakes. That is why the journal has Awake but no OnEnable.
    engine::World::BuildScope scope(world);
    recorder = &Add(object, "o");
    recorder->SetEnabled(false);
  }
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("o.Awake"));
  recorder->SetEnabled(true);
  world.Frame(test::kStep);
  // Start was owed since Awake and comes with the first frame after enabling.
  EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable", "o.Start", "o.Update"));
}

TEST_F(Lifecycle, DestructionRunsDisableThenDestroyAtEndOfFrameAndEmptiesHandles) {
  engine::Object& object = world.CreateObject("object");
  Recorder& recorder = Add(object, "o");
  engine::Object& child = world.CreateObject("child", &object);
  // Handles that turn empty when their target is destroyed; the plain references above must not be
  // used after that.
  engine::Ref<engine::Object> objectRef(object);
  engine::Ref<engine::Object> childRef(child);
  engine::Ref<Recorder> recorderRef(recorder);
  world.Frame(test::kStep);
  journal.clear();
  // The object asks for its own destruction from inside its Update. This works because destruction
  // waits for the end of the frame, so the running hook still has its object.
  recorder.onUpdate = [&] { world.Destroy(object); };
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("o.Update", "o.OnDisable", "o.OnDestroy"));
  EXPECT_FALSE(objectRef);
  // The child goes with its parent, though nothing destroyed it by name.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestructionWaitsForGameTime) {
  engine::Object& object = world.CreateObject("object");
  engine::Ref<engine::Object> ref(object);
  world.Destroy(object, 2.0);
  // 1.9 s is short of the 2 s delay, and 2.1 s in all is past it.
  test::RunSeconds(world, 1.9);
  EXPECT_TRUE(ref);
  test::RunSeconds(world, 0.2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, FindWithTagSeesOnlyActiveObjects) {
  engine::Object& animal = world.CreateObject("animal");
  animal.SetTag("Animal");
  EXPECT_EQ(world.FindWithTag("Animal"), &animal);
  animal.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Animal"), nullptr);
  engine::Object& other = world.CreateObject("other");
  other.SetTag("Animal");
  // The inactive animal has the same tag and was created first, yet is passed over.
  EXPECT_EQ(world.FindWithTag("Animal"), &other);
  world.Destroy(other);
  // Destroy takes effect at the end of a frame, so one has to run before the lookup.
  world.Frame(test::kStep);
  EXPECT_EQ(world.FindWithTag("Animal"), nullptr);
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveBehaviours) {
  struct Pausable : engine::Behaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  auto& pausable = world.CreateObject("a").AddComponent<Pausable>();
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  EXPECT_THAT(pausable.seen, ElementsAre(true, false));
}

// A recorder that also notes the trigger contacts it receives.
class TriggerRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  // Run on a contact; one of the waking cases uses it to enable the sleeper from inside the
  // physics stage.
  std::function<void()> onTrigger;
  void OnTriggerEnter(engine::Collider& /*other*/) override { Note("OnTriggerEnter", onTrigger); }
};

// How the sleeper, placed inside a trigger volume, is woken.
enum class Waking { SceneLoad, ActivatedInUpdate, EnabledByAContactHandler };

struct WakeCase {
  const char* name;
  Waking waking;
  std::vector<std::string> expected;  // the sleeper's hooks from then on, Update left out
};

class WokenInsideATrigger : public Lifecycle, public ::testing::WithParamInterface<WakeCase> {
 protected:
  // The base fixture is built first, so `world` is ready when this initialiser runs.
  engine::PhysicsWorld& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
};

TEST_P(WokenInsideATrigger, StartsBeforeItsFirstContact) {
  const Waking waking = GetParam().waking;
  TriggerRecorder* sleeper = nullptr;
  TriggerRecorder* volume = nullptr;
  // Both objects stay at the default position, so the sphere lies inside the box from the start
  // and a contact is due as soon as both take part.
  world.RegisterScene("Level", [&](engine::World& w) {
    engine::Object& box = w.CreateObject("volume");
    box.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
    volume = &box.AddComponent<TriggerRecorder>(&journal, "volume");
    engine::Object& body = w.CreateObject("sleeper");
    body.AddComponent<engine::SphereCollider>(0.5f);
    sleeper = &body.AddComponent<TriggerRecorder>(&journal, "sleeper");
    if (waking == Waking::ActivatedInUpdate) body.SetActive(false);
    // Disabled but still active: the sleeper wakes on loading and is merely not enabled. The
    // expected list for this case therefore has no Awake, unlike the one for an inactive object.
    if (waking == Waking::EnabledByAContactHandler) sleeper->SetEnabled(false);
  });
  world.LoadSceneNow("Level");
  if (waking == Waking::ActivatedInUpdate) {
    // Lets the volume start and settle while the sleeper is away, so that the next Update is the
    // one that wakes it.
    world.Frame(test::kStep);
    volume->onUpdate = [&] { sleeper->GetObject().SetActive(true); };
  }
  if (waking == Waking::EnabledByAContactHandler) volume->onTrigger = [&] { sleeper->SetEnabled(true); };
  // Drops the hooks of loading; in the SceneLoad case Awake and OnEnable are among them, which
  // leaves Start as the first expected entry.
  journal.clear();
  // An object activated in Update gets its Start in the following frame, so one frame would be too
  // few to see its contact.
  test::RunFrames(world, 2);

  std::vector<std::string> seen;
  for (const std::string& entry : journal) {
    // A match at position 0 means the entry begins with the sleeper's label; the volume's entries
    // are dropped.
    if (entry.rfind("sleeper.", 0) == 0 && entry != "sleeper.Update") seen.push_back(entry);
  }
  EXPECT_THAT(seen, ::testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Wakings, WokenInsideATrigger,
    ::testing::Values(WakeCase{"SceneLoad", Waking::SceneLoad, {"sleeper.Start", "sleeper.OnTriggerEnter"}},
                      WakeCase{
                          "ActivatedInUpdate",
                          Waking::ActivatedInUpdate,
                          {"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start", "sleeper.OnTriggerEnter"}},
                      WakeCase{"EnabledByAContactHandler",
                               Waking::EnabledByAContactHandler,
                               {"sleeper.OnEnable", "sleeper.Start", "sleeper.OnTriggerEnter"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, StartStepRunsBeforeAndAfterPhysics) {
  // Pins the frame order around the physics stage with a stand-in system.
  struct StandInPhysics : engine::System {
    Journal* journal;
    std::function<void()> onPhysics;
    explicit StandInPhysics(Journal* j) : journal(j) {}
    void RunStage(Stage stage, engine::World& /*world*/) override {
      // The world calls this for other stages too; recording those would add entries to the
      // journal.
      if (stage != Stage::Physics) return;
      journal->push_back("physics");
      if (onPhysics) onPhysics();
    }
  };
  StandInPhysics& physics = world.AddSystem(std::make_unique<StandInPhysics>(&journal));
  engine::Object& late = world.CreateObject("late");
  late.SetActive(false);
  Add(late, "late");
  Add(world.CreateObject("first"), "first");
  // Activates an object after the first start step is over, which shows whether another one
  // follows.
  physics.onPhysics = [&] { late.SetActive(true); };
  world.Frame(test::kStep);
  // `late.Start` comes after "physics" and before any Update: objects woken by physics are started
  // in the same frame and updated in it.
  EXPECT_THAT(journal, ElementsAre("first.Awake", "first.OnEnable", "first.Start", "physics", "late.Awake",
                                   "late.OnEnable", "late.Start", "late.Update", "first.Update"));
}

}  // namespace
