// The sandbox scene headless in the game's runtime: it builds, runs without warnings and plays.
#include "scenes/sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_controller.h"
#include "gameplay/breakhouse.h"
#include "gameplay/game_controller.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"

namespace {

// Plays the sandbox once for each animal kind and judges it by the state of its objects. A Sandbox
// test calls Load, which sets up the run, the services and the scenes, and then Run, which steps
// the world by 1/60 s a frame. Tests find the animal by its tag and read score and outcome through
// GameController. LoudLines listens throughout, and all but the HUD test require it to stay empty.
// The last two tests use no fixture and check the scene list and the parsing of kind names.
constexpr float kStep = 1.0f / 60;

// Log lines above Info, captured for the test's lifetime.
struct LoudLines {
  // Declared before the hook so that it is built first and destroyed last: the callback writes
  // into it for as long as the hook lives.
  std::vector<std::string> lines;
  test::LogHook hook{[this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
    if (level > engine::log::Level::Info)
      lines.push_back(std::string(subsystem) + ": " + std::string(message));
  }};
};

// The order of the members matters. The log comes first, so it already listens while the runtime
// is built and still does while it is torn down. The game services refer to the store and the
// world points at the services, so each is declared after what it uses and goes away before it.
struct Sandbox : ::testing::TestWithParam<state::AnimalKind> {
  LoudLines log;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();

  void Load() {
    state::BeginRun();
    // Set before any scene loads, so that the scene's objects find the store and services from
    // their first frame.
    world.GetServices().game = &game;
    scenes::SceneSettings settings;
    settings.sandboxKind = GetParam();
    scenes::RegisterScenes(world, settings);
    world.LoadSceneNow(scenes::kSandboxScene);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  engine::Object& Animal() {
    engine::Object* animal = world.FindWithTag("Animal");
    EXPECT_NE(animal, nullptr);
    return *animal;
  }
};

TEST_P(Sandbox, RunsSixHundredFramesQuietlyAndTheAnimalRunsUnderTheStick) {
  Load();
  Run(1);
  engine::Object& animal = Animal();
  EXPECT_EQ(animal.Name(), state::Info(GetParam()).name);
  const glm::vec3 start = animal.Position();
  runtime.GetInput().SetAxisOverride("Vertical", 1);
  Run(600);
  // The message is evaluated only when the check fails, and then the list has a line, so front()
  // is valid.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // 600 frames are 10 s, so this asks for more than 6 units a second on average.
  EXPECT_GT(animal.Position().z - start.z, 60) << "ran forward";
  EXPECT_TRUE(animal.GetComponent<engine::ClipPlayer>()->IsPlaying(scenes::clips::kRun));
}

TEST_P(Sandbox, TheHudShowsTheTargetsAndTheCameraFollows) {
  Load();
  Run(2);
  GameController* controller = GameController::Instance.Get();
  ASSERT_NE(controller, nullptr);
  EXPECT_GT(controller->MaleDeadnumber, 0);
  EXPECT_GT(controller->BusDeadnumber, 0);
  EXPECT_GT(controller->BuildingDeadnumber, 0);
  EXPECT_EQ(controller->MaleDeadNumbertext->text, std::to_string(controller->MaleDeadnumber));
  EXPECT_EQ(controller->Scoretext->text, "0");
  EXPECT_FLOAT_EQ(controller->healthbar->Fill(), 1);
  EXPECT_EQ(GameController::GameOver, 0) << "the sandbox's targets keep the level going";
  EXPECT_EQ(controller->anim.Get(), Animal().GetComponent<engine::Animator>());

  engine::Object* camera = world.Find("Camera");
  ASSERT_NE(camera, nullptr);
  const glm::vec3 toAnimal = Animal().Position() - camera->Position();
  EXPECT_GT(toAnimal.z, 5) << "behind the animal, which faces +Z";
  EXPECT_LT(toAnimal.y, -5) << "and above it";
}

TEST_P(Sandbox, PreyWalkTheirLoopsAndTheMouthCatchesThem) {
  Load();
  Run(2);
  AnimalAttack* man = nullptr;
  for (const auto& root : world.Roots()) {
    // The first child with an AnimalAttack is taken; once one is found, the inner loop does not
    // run for later roots.
    if (root->Name() != "Prey") continue;
    for (std::size_t i = 0; i < root->ChildCount() && !man; ++i)
      man = root->Child(i)->GetComponent<AnimalAttack>();
  }
  ASSERT_NE(man, nullptr);
  engine::Object& prey = man->GetObject();
  const glm::vec3 before = prey.Position();
  Run(60);
  EXPECT_GT(glm::distance(prey.Position(), before), 0.5f) << "walking its loop";

  GameController& controller = *GameController::Instance;
  // Read after the walk and just before the move, so the drop of one below belongs to this catch.
  const int men = controller.MaleDeadnumber;
  engine::Object& animal = Animal();
  // The offset from the animal's origin to its mouth. Subtracting it from the prey's position puts
  // the mouth, not the origin, on the prey: with an offset of (0, 1, 3) and prey at (10, 0, 5),
  // the animal goes to (10, -1, 2).
  const glm::vec3 mouth = animal.Find("Mouth")->Position() - animal.Position();
  animal.SetPosition(prey.Position() - mouth);
  Run(3);
  EXPECT_TRUE(man->Caught());
  EXPECT_EQ(controller.MaleDeadnumber, men - 1);
  EXPECT_EQ(AnimalAttack::Currentscore, man->Score);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_P(Sandbox, TheAttackControlSpendsEnergyAndShowsTheAttackClip) {
  Load();
  Run(2);
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Attack"));
  Run(2);
  EXPECT_FLOAT_EQ(GameController::Instance->Health(), 80);
  EXPECT_TRUE(Animal().GetComponent<engine::ClipPlayer>()->IsPlaying(scenes::clips::kAttack));
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_P(Sandbox, PushingAnOfficeShakesItThenKnocksItAway) {
  Load();
  Run(2);
  engine::Object* office = nullptr;
  for (std::size_t i = 0; i < world.Find("City")->ChildCount() && !office; ++i) {
    engine::Object* child = world.Find("City")->Child(i);
    if (child->GetComponent<Breakhouse>()) office = child;
  }
  ASSERT_NE(office, nullptr);
  engine::Object& animal = Animal();
  // Walk into the office's face from the road side.
  const glm::vec3 towards = glm::normalize(glm::vec3(office->Position().x, 0, office->Position().z) -
                                           glm::vec3(animal.Position().x, 0, animal.Position().z));
  // Stays on the animal's own side of the office, 12 units short of its centre. From the origin
  // with the office at (30, 0, 40), the direction is (0.6, 0, 0.8) and the animal starts at (22.8,
  // 0, 30.4).
  animal.SetPosition(office->Position() - towards * 12.0f);
  animal.LookAt(office->Position());
  runtime.GetInput().SetAxisOverride("Vertical", 0.5f);
  auto* body = office->GetComponent<engine::Rigidbody>();
  // Steps one frame at a time, for at most 4 s, and stops in the frame the body turns dynamic, so
  // the wait for the removal below is counted from the break.
  for (int frame = 0; frame < 240 && body->IsKinematic(); ++frame) Run(1);
  EXPECT_FALSE(body->IsKinematic()) << "knocked away";
  EXPECT_GE(GameController::PropsScore, 3);
  // The handle turns false when the object is destroyed; the raw pointer could not be tested after
  // that.
  const engine::Ref<engine::Object> handle(office);
  // 150 frames are 2.5 s, half a second more than the removal needs.
  Run(150);
  EXPECT_FALSE(handle) << "removed 2 s after the break";
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_P(Sandbox, TheRangerCagesTheAnimalAndTheLevelFails) {
  Load();
  Run(2);
  auto* ranger = world.Find("Captor/Ranger");
  ASSERT_NE(ranger, nullptr);
  engine::Object& animal = Animal();
  animal.SetPosition(ranger->Position() + ranger->Forward() * 2.0f);
  Run(3);
  EXPECT_EQ(GameController::GameOver, 2);
  engine::Object& truck = *world.Find("Captor/CageTruck");
  EXPECT_TRUE(animal.IsDescendantOf(truck));
  EXPECT_FALSE(animal.GetComponent<AnimalController>()->Enabled());
  Run(60);
  EXPECT_TRUE(animal.GetComponent<engine::ClipPlayer>()->IsPlaying(scenes::clips::kCaged)) << "it crouches";
  // Measured a second after the catch, in the caged pose, which is the one that has to fit between
  // the bars on every axis.
  const scenes::models::Bounds cage = scenes::models::MeshBounds(truck);
  const scenes::models::Bounds held = scenes::models::MeshBounds(animal);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GT(held.min[axis], cage.min[axis]) << "axis " << axis;
    EXPECT_LT(held.max[axis], cage.max[axis]) << "axis " << axis;
  }
  EXPECT_TRUE(GameController::Instance->LevelFailed->GetObject().ActiveSelf());
  EXPECT_FALSE(GameController::Instance->joystick->ActiveSelf());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_P(Sandbox, PauseHoldsThePlayAndHomeLoadsTheMainMenu) {
  Load();
  Run(2);
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Pause"));
  EXPECT_EQ(world.GetTime().timeScale, 0);
  EXPECT_TRUE(world.Find("HUD/ResumePanel")->ActiveSelf());
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/ResumePanel/HOME"));
  // 180 frames make the 3 s exactly; the one more keeps rounding in the summed steps from leaving
  // the wait unfinished.
  Run(181);  // the 3 s wait of the home button, at time scale 1 again
  EXPECT_EQ(world.ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_P(Sandbox, ACaughtAnimalEndsInTheResultScene) {
  Load();
  Run(2);
  engine::Object* ranger = world.Find("Captor/Ranger");
  ASSERT_NE(ranger, nullptr);
  Animal().SetPosition(ranger->Position() + ranger->Forward() * 2.0f);
  // 365 frames, just over 6 s, span the catch and the wait before the result scene loads.
  Run(6 * 60 + 5);
  EXPECT_EQ(world.ActiveSceneName(), "GameOver");
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(SceneList, RegistersEverySceneOnceInBuildOrder) {
  engine::World world;
  scenes::RegisterScenes(world, {});
  const std::vector<std::string_view> names = scenes::SceneNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), scenes::kSandboxScene) << "the sandbox comes after the game's scenes";
  for (std::size_t i = 0; i < names.size(); ++i) {
    world.LoadSceneNow(names[i]);
    // The place in SceneNames must equal the index the world gave at registration, so a scene
    // listed in one order and registered in another fails here.
    EXPECT_EQ(world.ActiveSceneIndex(), static_cast<int>(i)) << names[i];
  }
  const test::QuietLog quiet;
  // A name already taken is refused with false.
  EXPECT_FALSE(world.RegisterScene(std::string(scenes::kSandboxScene), [](engine::World&) {}));
}

// The kind's name becomes the end of each test's name, so the names must be unique and free of
// spaces and punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kinds, Sandbox, ::testing::ValuesIn(state::kAllKinds),
                         [](const auto& each) { return std::string(state::Info(each.param).name); });

// Case does not matter, and an unknown or empty name gives nullopt, not a default kind.
TEST(SandboxKinds, ParseByName) {
  EXPECT_EQ(scenes::ParseKind("tiger"), state::AnimalKind::Tiger);
  EXPECT_EQ(scenes::ParseKind("Gorilla"), state::AnimalKind::Gorilla);
  EXPECT_EQ(scenes::ParseKind("DINO"), state::AnimalKind::Dino);
  EXPECT_EQ(scenes::ParseKind("cat"), std::nullopt);
  EXPECT_EQ(scenes::ParseKind(""), std::nullopt);
}

}  // namespace
